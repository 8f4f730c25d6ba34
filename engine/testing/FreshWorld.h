#pragma once
// The process-wide state a test starts from: what a new install finds, whatever the tests
// before it in the same process left behind. Every fixture that touches global state holds
// one as its first member, so that it is made before and undone after everything else of the
// fixture: made, it puts every part of the world back to its first state; gone, it does so
// again. A test binary run directly (all its tests in one process, in any order or filter)
// then behaves as under ctest, one process per test.
//
// The engine's part is built in: the log (level, standard error), the clock, the file search
// paths and writable folder, the director (scenes, scheduler, actions, listeners, sizes) and
// the autorelease pool. The layers above add theirs with addPart, from the header of their part
// (tests/world/), once per process, so a binary resets every part its fixtures include.
//
//   class MyTest : public ::testing::Test {
//       engine::testing::FreshWorld world_;   // first
//       engine::testing::Harness harness_{...};
//   };

namespace engine::testing {

class FreshWorld {
public:
    using Reset = void (*)();

    FreshWorld();
    ~FreshWorld();
    FreshWorld(const FreshWorld&) = delete;
    FreshWorld& operator=(const FreshWorld&) = delete;

    // Adds a part of the world above the engine; a name given again keeps its first reset.
    // Returns true, so that a part's header can register it as an inline variable.
    static bool addPart(const char* name, Reset reset);

    // Every part back to its first state: the engine's, then the others in the order added.
    static void resetAll();
};

}  // namespace engine::testing

#pragma once
// An alternate signal stack for the thread that holds it. A fatal-signal handler installed with
// SA_ONSTACK (the crash library's) runs on the alternate stack of the thread the signal hits;
// a thread without one that overflows its own stack dies before the handler can write a word.
// Every thread the game starts gets one through startThread.
//
//   std::thread worker = engine::startThread([this] { loop(); });

#include <cstddef>
#include <thread>
#include <utility>

namespace engine {

class SignalStack {
public:
    // Gives the calling thread an alternate stack unless it has one already (the main thread
    // from the crash library, a sanitizer's own).
    SignalStack();
    // Takes the stack away again (only the one it gave).
    ~SignalStack();
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;

    static constexpr size_t kSize = 256 * 1024;

private:
    [[maybe_unused]] void* memory_ = nullptr;  // unused in the browser, which has no signals
};

// A thread that holds a SignalStack for the whole of its work.
template <class Work>
std::thread startThread(Work&& work) {
    return std::thread([work = std::forward<Work>(work)]() mutable {
        SignalStack stack;
        work();
    });
}

}  // namespace engine

// A program that ends with objects still waiting in the autorelease pool, as a tool or a test
// does when it loads sprite frames (or makes any node) outside a frame loop and never drains
// the pool. The pool must keep them reachable to the end, so the leak checker of the sanitizer
// builds reports nothing (RefTest.ObjectsLeftInThePoolAtExitAreNoLeak runs it).
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::stoi(argv[1]) : 10;
    for (int i = 0; i < count; ++i) {
        engine::Node* node = engine::Node::create();  // autoreleased
        node->setName("waiting in the pool " + std::to_string(i));
        node->addChild(engine::Node::create());
    }
    return 0;
}

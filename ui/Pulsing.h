#pragma once

#include <string>

namespace engine {
class Node;
}

namespace vantile {

// Starts an endless pulse on the node's child of that name: a relative scale by
// scale over 0.25 s and back by 1 / scale over 0.25 s, eased sine in-out as a
// whole, then a 0.25 s pause. A missing child is logged and nothing pulses.
void pulsing(engine::Node* node, const std::string& childName, float scale);
// The same pulse on the node itself.
void pulsing(engine::Node* node, float scale);

}  // namespace vantile

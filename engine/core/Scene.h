#pragma once
// The root of a screen. The director keeps scenes on a stack; only the top one runs.
// A scene's content size is the design size when it is created.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine

#pragma once
// Small helpers shared by the engine core tests: a temporary folder and a drawing node.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/testing/TempDir.h"

namespace enginetest {

// A fresh folder under the system temp dir, removed with everything in it at the end.
using TempDir = engine::testing::TempDir;

// A node that draws one solid triangle, tagged with its name's first letter in the colour.
class MarkNode : public engine::Node {
public:
    static MarkNode* create(const std::string& name) {
        auto* node = new MarkNode();
        node->init();
        node->setName(name);
        node->setContentSize({10, 10});
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer& renderer, const engine::AffineTransform& world, uint8_t opacity,
              engine::Color3B color) override {
        engine::Vertex v[3];
        v[0].position = world.apply(engine::Vec2(0, 0));
        v[1].position = world.apply(engine::Vec2(10, 0));
        v[2].position = world.apply(engine::Vec2(0, 10));
        for (auto& vertex : v) vertex.color = engine::Color4B(color, opacity);
        v[0].u =
            static_cast<float>(static_cast<unsigned char>(getName().empty() ? 0 : getName()[0]));
        renderer.drawTriangles(nullptr, v, 3, engine::BlendMode::Alpha);
    }
};

}  // namespace enginetest

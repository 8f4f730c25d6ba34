#include "engine/render/ParallaxNode.h"

#include <algorithm>
#include <cassert>

namespace engine {

ParallaxNode* ParallaxNode::create() {
    auto* p = new ParallaxNode();
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

void ParallaxNode::addChild(Node* child, int z, const Vec2& rate, const Vec2& offset) {
    if (!child) return;
    entries_.push_back({child, rate, offset});
    Node::addChild(child, z);
    updateChildPositions();
}

void ParallaxNode::addChild(Node*) {
    assert(false && "ParallaxNode: use addChild(child, z, rate, offset)");
}
void ParallaxNode::addChild(Node*, int) {
    assert(false && "ParallaxNode: use addChild(child, z, rate, offset)");
}
void ParallaxNode::addChild(Node*, int, const std::string&) {
    assert(false && "ParallaxNode: use addChild(child, z, rate, offset)");
}
void ParallaxNode::addChild(Node*, int, int) {
    assert(false && "ParallaxNode: use addChild(child, z, rate, offset)");
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [child](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildren() {
    entries_.clear();
    Node::removeAllChildren();
}

Vec2 ParallaxNode::getAbsolutePosition() const {
    Vec2 p = getPosition();
    for (const Node* n = getParent(); n; n = n->getParent()) p += n->getPosition();
    return p;
}

void ParallaxNode::updateChildPositions() {
    Vec2 p = getAbsolutePosition();
    for (const Entry& e : entries_) {
        e.child->setPosition(
            Vec2(e.offset.x + p.x * (e.rate.x - 1.f), e.offset.y + p.y * (e.rate.y - 1.f)));
    }
}

void ParallaxNode::visit(Renderer& renderer, const AffineTransform& parentWorld,
                         uint8_t parentOpacity, Color3B parentColor) {
    updateChildPositions();
    Node::visit(renderer, parentWorld, parentOpacity, parentColor);
}

}  // namespace engine

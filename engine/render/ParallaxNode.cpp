/*
 * Keeps a list of rates and offsets beside the child list of Node, and uses it to place the
 * tracked children. The addChild overloads record an entry and then hand the child to Node; the
 * removal methods drop entries before Node lets the children go. Positions are worked out again at
 * the start of a visit, so a position set by hand on a tracked child lasts until the next draw.
 */
#include "engine/render/ParallaxNode.h"

#include <algorithm>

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
    track(child, rate, offset);
    Node::addChild(child, z);
    updateChildPositions();
}

void ParallaxNode::track(Node* child, const Vec2& rate, const Vec2& offset) {
    // A child that is already tracked keeps its first rate and offset; adding it again does not
    // change them.
    for (const Entry& e : entries_) {
        if (e.child == child) return;
    }
    entries_.push_back({child, rate, offset});
}

// A child added without a rate moves with the container (rate 1) where it stands.
void ParallaxNode::addChild(Node* child) {
    if (child) addChild(child, child->getLocalZOrder());
}
void ParallaxNode::addChild(Node* child, int localZOrder) {
    if (!child) return;
    track(child, Vec2(1, 1), child->getPosition());
    Node::addChild(child, localZOrder);
}
void ParallaxNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    track(child, Vec2(1, 1), child->getPosition());
    Node::addChild(child, localZOrder, name);
}
void ParallaxNode::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    track(child, Vec2(1, 1), child->getPosition());
    Node::addChild(child, localZOrder, tag);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // Entries hold plain pointers, so the entry must go before Node may release the child, or the
    // next position update could write to a dead node.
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
        // With the container at x = -100, a rate of 0.5 and an offset of 20, the child is put at
        // 20 + -100 x -0.5 = 70. Seen from outside that is -30, so it moved 50 while the container
        // moved 100.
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

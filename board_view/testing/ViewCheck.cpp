/*
 * Compares the pictures in a board's layer with the board's own state and lists each difference as
 * text. A Checker walks the cells, then the arrows, then the hidden items, working out for each
 * the node, place, depth, scale and frame the state calls for. Nodes accounted for are collected
 * in a set along the way, and whatever is left in the layers at the end is reported as left over.
 * The same walk also tells whether extra nodes, such as effects, are still running actions.
 */
#include "board_view/testing/ViewCheck.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "board_view/GameBlocker.h"
#include "board_view/GameBoard.h"
#include "board_view/GameBottom.h"
#include "board_view/GameHidden.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace vantile {

namespace {

using engine::Node;
using engine::Vec2;

// Positions and scales are floats, some of them averaged or divided, so they are compared within a
// tolerance and not for equality.
constexpr float kPositionSlack = 0.01f;
constexpr float kScaleSlack = 1e-3f;

// Patterns with a single field ignore b, as printf functions evaluate and drop surplus arguments.
// Text beyond 95 characters would be cut, so keep patterns short.
std::string fmt(const char* pattern, int a, int b = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

std::string where(const Coords& c) {
    return fmt("(%d,%d)", c.x, c.y);
}

// The skeleton file an item kind is drawn with.
std::string skeletonFile(int kind) {
    return fmt("items/animations/obj_%02d.json", kind);
}

// The crack stage a multi-layer item with `layers` left shows; stage 1 when intact.
int shownStage(int kind, int full, int layers, bool bottom) {
    // An item at full layers shows stage 1 without asking crackStage, which is consulted only once
    // a layer is gone. Kinds with a single layer therefore stay at stage 1.
    if (layers >= full) return 1;
    return bottom ? GameBottom::crackStage(kind, layers) : GameBlocker::crackStage(kind, layers);
}

// Holds the state of one pass over the board. The sets and the problem list are filled as the pass
// goes and are not cleared, so a Checker serves for one run.
class Checker {
public:
    Checker(const GameBoard& board, Node* layer) : board_(board), layer_(layer) {}

    // The order matters: the cells record the tile covers that hidden() compares, and leftovers()
    // must come last because it reports each node that no earlier step has claimed.
    std::vector<std::string> run() {
        if (layer_ == nullptr) return {"no board layer"};
        // The pieces' layer: a picture of the board at the pieces' depth, unmoved.
        placed("the pieces' layer", board_.pieceLayer(), Vec2(0, 0), board_.depths().object, 1.0f);
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) cell({x, y});
        }
        arrows();
        hidden();
        leftovers();
        return problems_;
    }

    // Performs the full check just to fill expected_ and ignores the problems found. A piece that
    // is still moving, or a pulsing arrow, is an expected node and does not count; an unclaimed
    // node with a running action does.
    bool playing() {
        if (layer_ == nullptr) return false;
        run();
        for (Node* child : layerChildren())
            if (expected_.count(child) == 0 && child->getNumberOfRunningActions() > 0) return true;
        return false;
    }

private:
    void problem(const std::string& text) { problems_.push_back(text); }

    // Every child of the board layer and of the pieces' layer.
    std::vector<Node*> layerChildren() const {
        std::vector<Node*> out;
        for (const engine::RefPtr<Node>& child : layer_->getChildren()) out.push_back(child.get());
        if (Node* pieces = board_.pieceLayer())
            for (const engine::RefPtr<Node>& child : pieces->getChildren())
                out.push_back(child.get());
        return out;
    }

    // The node is one of the layer's children (`parent`, the board layer when null) at
    // depth z, at `at`, at rest.
    void placed(const std::string& what, Node* node, const Vec2& at, int z, float scale,
                int runningActions = 0, Node* parent = nullptr) {
        if (node == nullptr) {
            problem(what + ": no picture");
            return;
        }
        // Claimed before the checks below, so a picture in the wrong place is reported for its
        // fault and not a second time as left over.
        expected_.insert(node);
        if (node->getParent() != (parent != nullptr ? parent : layer_)) {
            problem(what + ": picture not in the " +
                    (parent != nullptr ? "pieces' layer" : "board layer"));
            // Positions and depths are relative to the parent, so under a wrong parent the
            // comparisons that follow would mean nothing.
            return;
        }
        if (node->getLocalZOrder() != z)
            problem(what + ": depth " + std::to_string(node->getLocalZOrder()) + ", expected " +
                    std::to_string(z));
        const Vec2 p = node->getPosition();
        if (std::fabs(p.x - at.x) > kPositionSlack || std::fabs(p.y - at.y) > kPositionSlack) {
            std::ostringstream s;
            s << what << ": at (" << p.x << "," << p.y << "), expected (" << at.x << "," << at.y
              << ")";
            problem(s.str());
        }
        // The count must match exactly: a picture expected at rest fails with one action running,
        // and one expected to pulse would fail with none.
        if (static_cast<int>(node->getNumberOfRunningActions()) != runningActions)
            problem(what + ": " + std::to_string(node->getNumberOfRunningActions()) +
                    " actions running");
        if (std::fabs(node->getRotation()) > 1e-3f)
            problem(what + ": turned by " + std::to_string(node->getRotation()));
        if (std::fabs(node->getScaleX() - scale) > kScaleSlack ||
            std::fabs(node->getScaleY() - scale) > kScaleSlack)
            problem(what + ": scale (" + std::to_string(node->getScaleX()) + "," +
                    std::to_string(node->getScaleY()) + ")");
        if (runningActions == 0 && node->getOpacity() != 255)
            problem(what + ": opacity " + std::to_string(node->getOpacity()));
        if (!node->isVisible()) problem(what + ": hidden");
    }

    // The sprite shows the named frame (an empty sprite when the frame is missing).
    void shows(const std::string& what, Node* node, const std::string& frameName) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        // The cast also gives null for a null node, so a picture that does not exist ends here as
        // well.
        if (sprite == nullptr) {
            problem(what + ": not a sprite, expected " + frameName);
            return;
        }
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
        if (frame == nullptr) {
            // When the cache lacks the frame, the right picture is an empty sprite, with neither
            // frame nor texture; anything visible would be the wrong art.
            if (sprite->getSpriteFrame() != nullptr || sprite->getTexture() != nullptr)
                problem(what + ": shows a picture, but " + frameName + " is missing");
            return;
        }
        if (!sprite->isFrameDisplayed(frame)) problem(what + ": does not show " + frameName);
    }

    // Whether a skeleton node was made from the kind's skeleton file: parsed skeletons are
    // shared by path, so a probe made from the same file has the same data.
    bool isSkeletonOf(engine::SkeletonAnimation* node, int kind) {
        auto found = skeletons_.find(kind);
        if (found == skeletons_.end()) {
            engine::SkeletonAnimation* probe = engine::SkeletonAnimation::createWithFile(
                skeletonFile(kind), fmt("items/animations/obj_%02d.atlas", kind));
            // A failed load is stored as null too, so the files are tried once per kind in a run,
            // and no node then passes as that kind's skeleton.
            found = skeletons_.emplace(kind, probe ? &probe->getSkeletonData() : nullptr).first;
        }
        // Compares addresses, not contents: two nodes count as the same kind when they share one
        // parsed skeleton.
        return found->second != nullptr && &node->getSkeletonData() == found->second;
    }

    void animates(const std::string& what, Node* node, int kind, const std::string& animation) {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(node);
        if (skeleton == nullptr) {
            problem(what + ": not the skeleton " + skeletonFile(kind));
            return;
        }
        if (!isSkeletonOf(skeleton, kind)) problem(what + ": not the skeleton of its kind");
        // Track 0 is the one compared.
        if (skeleton->getCurrentAnimationName(0) != animation)
            problem(what + ": plays \"" + skeleton->getCurrentAnimationName(0) + "\", expected \"" +
                    animation + "\"");
    }

    void cell(const Coords& c) {
        const Board::Cell& cell = board_.at(c);
        const Vec2 centre = cellCentre(c);
        const float cs = contentScale();
        const GameBoard::Depths& d = board_.depths();
        const std::string at = where(c);
        // Returns before base(), so a base sprite lying on a disabled cell stays unclaimed and
        // turns up in leftovers().
        if (!cell.enabled) {
            if (cell.object || cell.blocker || cell.bottom)
                problem(at + ": a disabled cell holds an item");
            return;
        }
        base(c);
        if (cell.object != nullptr) {
            const std::string what = at + " piece " + std::to_string(cell.object->kind);
            const auto* view = dynamic_cast<const GameObject*>(cell.object);
            if (view == nullptr) {
                problem(what + ": not a game piece");
            } else {
                object(what, *view, centre, d, cs);
            }
        }
        if (cell.blocker != nullptr) {
            const Blocker& b = *cell.blocker;
            const std::string what = at + " blocker " + std::to_string(b.kind);
            const auto* view = dynamic_cast<const GameBlocker*>(cell.blocker);
            if (view == nullptr) {
                problem(what + ": not a game blocker");
            } else {
                const int full = levelLayers(b.kind, false);
                const bool skeleton = b.kind == 55;
                // Blockers come forward with their layers: with 5 left the depth is d.blocker + 4,
                // with the last one d.blocker. Skeletons are drawn at scale 1, sprites at the
                // content scale.
                placed(what, view->node(), centre, d.blocker + b.layers - 1, skeleton ? 1.0f : cs);
                const int stage = shownStage(b.kind, full, b.layers, false);
                if (skeleton) {
                    // The skeleton's animations are named by the two-digit stage, so an intact
                    // blocker plays "01".
                    animates(what, view->node(), 55, fmt("%02d", stage));
                } else {
                    // Kinds with one layer have a plain name, the others a stage suffix: an intact
                    // kind 22 shows "obj_22_01.png", while kind 21 shows "obj_21.png".
                    shows(what, view->node(),
                          full == 1 ? fmt("obj_%02d.png", b.kind)
                                    : fmt("obj_%02d_%02d.png", b.kind, stage));
                }
                noChildren(what, view->node());
            }
        }
        if (cell.bottom != nullptr) {
            const Bottom& t = *cell.bottom;
            const std::string what = at + " tile " + std::to_string(t.kind);
            const auto* view = dynamic_cast<const GameBottom*>(cell.bottom);
            if (view == nullptr) {
                problem(what + ": not a game tile");
            } else {
                const int full = levelLayers(t.kind, true);
                // Tiles go the other way from blockers: more layers lie deeper. Kind 35 with 4
                // layers sits at d.bottom - 3 and reaches d.bottom with its last one.
                placed(what, view->node(), centre, d.bottom - t.layers + 1, cs);
                shows(what, view->node(),
                      full == 1 ? fmt("obj_%02d.png", t.kind)
                                : fmt("obj_%02d_%02d.png", t.kind,
                                      shownStage(t.kind, full, t.layers, true)));
                noChildren(what, view->node());
                if (t.hidden != nullptr) {
                    // Tallies the tiles lying over each hidden item; hidden() compares the total
                    // with the item's own count.
                    covers_[t.hidden] += 1;
                    const auto* h = dynamic_cast<const GameHidden*>(t.hidden);
                    if (h != nullptr && h->isGone()) problem(what + ": covers a collected item");
                }
            }
        }
    }

    void object(const std::string& what, const GameObject& view, const Vec2& centre,
                const GameBoard::Depths& d, float cs) {
        const Object& o = view;
        if (o.falling) problem(what + ": still falling");
        // The Type power-up belongs to kind 10 alone.
        if (o.powerUp == PowerUp::Type && o.kind != 10)
            problem(what + ": a magic piece of kind " + std::to_string(o.kind));
        const bool skeleton = GameObject::isAnimatedKind(o.kind);
        // Pieces are the pictures expected in the pieces' layer instead of the board layer, which
        // is why the parent is passed here.
        placed(what, view.node(), centre, d.object, skeleton ? 1.0f : cs, 0, board_.pieceLayer());
        if (skeleton) {
            animates(what, view.node(), o.kind, "animation");
            noChildren(what, view.node());
            // A skeleton piece carries no frame or mark to compare, so the checks end here.
            return;
        }
        std::string frame;
        // The alien look is tested first and wins over the bomb frame when a piece has both.
        if (view.isAlien()) {
            frame = fmt("obj_%02d_alien.png", o.kind);
        } else if (o.powerUp == PowerUp::Bomb) {
            frame = fmt("obj_%02d_b.png", o.kind);
        } else {
            frame = fmt("obj_%02d.png", o.kind);
        }
        shows(what, view.node(), frame);
        // Line and cross power-ups are shown by a child sprite over the plain frame. A bomb has
        // its own frame and a Type piece its kind, so both must have no children.
        const char* mark = o.powerUp == PowerUp::Veritical    ? "obj_vertical.png"
                           : o.powerUp == PowerUp::Horizontal ? "obj_horizontal.png"
                           : o.powerUp == PowerUp::Cross      ? "obj_cross.png"
                                                              : nullptr;
        Node* node = view.node();
        // placed() has already reported the missing picture.
        if (node == nullptr) return;
        const auto& children = node->getChildren();
        if (mark == nullptr) {
            noChildren(what, node);
            return;
        }
        if (children.size() != 1) {
            problem(what + ": " + std::to_string(children.size()) + " marks, expected " + mark);
            return;
        }
        shows(what + " mark", children.front(), mark);
        const engine::Size size = node->getContentSize();
        // A child's position is in its parent's own coordinates, so the centre is half the piece's
        // content size, whatever the piece's scale: for a 100 x 80 piece the mark belongs at (50,
        // 40).
        const Vec2 p = children.front()->getPosition();
        if (std::fabs(p.x - size.width / 2) > kPositionSlack ||
            std::fabs(p.y - size.height / 2) > kPositionSlack)
            problem(what + ": mark off the piece's centre");
        if (children.front()->getLocalZOrder() != d.powerup)
            problem(what + ": mark at depth " + std::to_string(children.front()->getLocalZOrder()));
    }

    void noChildren(const std::string& what, Node* node) {
        if (node != nullptr && !node->getChildren().empty())
            problem(what + ": " + std::to_string(node->getChildren().size()) +
                    " pictures on it, expected none");
    }

    // One base sprite per enabled cell: found among the layer's children by frame and place.
    void base(const Coords& c) {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->findSpriteFrame("base_01.png");
        if (frame == nullptr) return;  // missing art shows no base
        for (const engine::RefPtr<Node>& child : layer_->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // Skipping claimed sprites lets each base serve one cell. A second base on the same
            // cell is never claimed and is reported as left over.
            if (sprite == nullptr || !sprite->isFrameDisplayed(frame) ||
                expected_.count(sprite) != 0)
                continue;
            const Vec2 p = sprite->getPosition();
            const Vec2 at = cellCentre(c);
            // Place is part of the search, so a shifted base gives two problems: no base for its
            // cell here, and a left-over node at the end.
            if (std::fabs(p.x - at.x) > kPositionSlack || std::fabs(p.y - at.y) > kPositionSlack)
                continue;
            placed(where(c) + " base", sprite, at, board_.depths().base, contentScale());
            return;
        }
        problem(where(c) + ": no base sprite");
    }

    void arrows() {
        engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->findSpriteFrame("arrow_down.png");
        if (frame == nullptr) return;
        // Arrows belong to levels with a goal for kind 51, whatever count that goal holds.
        const bool wanted = board_.level().goals.count(51) != 0;
        for (int x = 0; x < 9; ++x) {
            // The middle of a cell-sized space directly below the board's bottom edge, in the
            // middle of the column.
            const Vec2 at(static_cast<float>(X_OFF + x * X_SIZE + X_SIZE / 2),
                          static_cast<float>(Y_OFF - Y_SIZE + Y_SIZE / 2));
            Node* found = nullptr;
            for (const engine::RefPtr<Node>& child : layer_->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                if (sprite != nullptr && sprite->isFrameDisplayed(frame) &&
                    std::fabs(sprite->getPosition().x - at.x) < kPositionSlack &&
                    std::fabs(sprite->getPosition().y - at.y) < kPositionSlack)
                    found = sprite;
            }
            // A column whose bottom cell is disabled gets no arrow even when the goal exists.
            const bool expect = wanted && board_.at(x, 0).enabled;
            if (expect && found == nullptr) problem("column " + std::to_string(x) + ": no arrow");
            if (!expect && found != nullptr)
                problem("column " + std::to_string(x) + ": an arrow that should not be there");
            if (found != nullptr) {
                // An unwanted arrow is claimed as well, so it is not reported again as left over.
                expected_.insert(found);
                if (found->getLocalZOrder() != 10)
                    problem("column " + std::to_string(x) + ": arrow at the wrong depth");
                if (found->getNumberOfRunningActions() != 1)
                    problem("column " + std::to_string(x) + ": arrow not pulsing");
            }
        }
    }

    void hidden() {
        for (const auto& item : board_.hiddenItems()) {
            const GameHidden& h = *item;
            const std::string what = "hidden " + std::to_string(h.kind);
            // An item that no tile points to has no entry in covers_ and counts as 0.
            const int covers = covers_.count(&h) ? covers_.at(&h) : 0;
            // A collected item may keep its node, but the node must have no parent. It is not
            // claimed, so one still in a layer is also listed as left over.
            if (h.isGone()) {
                if (h.node() != nullptr && h.node()->getParent() != nullptr)
                    problem(what + ": collected but still shown");
                continue;
            }
            if (h.count != covers)
                problem(what + ": count " + std::to_string(h.count) + ", but " +
                        std::to_string(covers) + " tiles cover it");
            Vec2 middle;
            // The picture belongs at the mean of the covered cells' centres: for cells (2, 3) and
            // (3, 3) that is the edge between them. The size test below keeps an item without
            // cells from dividing by zero.
            for (const Coords& c : h.cells()) middle += cellCentre(c);
            if (!h.cells().empty()) middle = middle / static_cast<float>(h.cells().size());
            placed(what, h.node(), middle, board_.depths().hidden, contentScale());
            shows(what, h.node(), fmt("obj_%02d.png", h.kind));
        }
    }

    // Effects still on screen are unclaimed nodes too, so a board gives a clean list only once its
    // animations have ended and removed their nodes.
    void leftovers() {
        for (Node* child : layerChildren()) {
            if (expected_.count(child) != 0) continue;
            std::ostringstream s;
            s << "left over in the layer: a node at (" << child->getPosition().x << ","
              << child->getPosition().y << ") depth " << child->getLocalZOrder();
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite != nullptr && sprite->getSpriteFrame() == nullptr)
                s << " (empty sprite)";
            problem(s.str());
        }
    }

    const GameBoard& board_;
    Node* layer_;
    // Nodes some check has accounted for, right or wrong; the rest are left over.
    std::set<const Node*> expected_;
    // Tiles found over each hidden item, filled by cell() and read by hidden().
    std::map<const Hidden*, int> covers_;
    std::map<int, const engine::SkeletonData*> skeletons_;  // kind -> its shared data
    std::vector<std::string> problems_;
};

}  // namespace

// The layers a kind starts with when intact, tiles and blockers having separate tables. The result
// decides whether a frame name has a stage suffix and when a stage counts as cracked: a kind 24
// blocker with 2 of its 3 layers left is cracked. Unlisted kinds have one layer.
int levelLayers(int kind, bool bottom) {
    if (bottom) {
        switch (kind) {
            case 34:
                return 3;
            case 35:
                return 4;
            default:
                return 1;
        }
    }
    switch (kind) {
        case 22:
        case 23:
        case 24:
            return 3;
        case 25:
        case 55:
            return 5;
        default:
            return 1;
    }
}

// An empty list means the pictures agree with the board. A null layer gives the single entry "no
// board layer".
std::vector<std::string> viewDisagreements(const GameBoard& board, engine::Node* layer) {
    return Checker(board, layer).run();
}

// Answers false for a null layer. Pieces in motion do not make it true, as they are expected
// nodes; it watches the extra ones.
bool effectsPlaying(const GameBoard& board, engine::Node* layer) {
    return Checker(board, layer).playing();
}

}  // namespace vantile

/*
 * Plays candidate moves on throwaway copies of a board and reports what each would collect toward
 * the goals. For each move, showCandidates builds a copy, swaps the two cells, hands the copy to
 * lookAheadSettle and then reads the copy's counters against the level's goals. Settling repeats
 * falls, matches, walking and growth until the board is quiet, shuffling when no move is left. The
 * real board is only read; the optional layer receives short-lived marks.
 */
#include "board_view/MoveLookAhead.h"

#include <algorithm>
#include <string>

#include "board/BoardTools.h"
#include "board/GenBoard.h"
#include "board_view/Geometry.h"
#include "engine/core/Actions.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "profile/Context.h"

namespace vantile {

using engine::Vec2;

namespace {

constexpr int kLookAheadShuffles = 7;
constexpr float kMarkSeconds = 5.0f;
constexpr float kMarkFade = 0.25f;

// The text shadow every label of the game wears (colour, offset a tenth of the size).
void gameShadow(engine::Label* label, float size) {
    label->enableShadow(engine::Color4B(9, 0, 80, 60), engine::Size(size / 10, -size / 10), 0);
}

// A new sequence is made per call, since bar, dot and label each run their own. RemoveSelf comes
// last, so a node leaves the layer after 5 + 0.25 seconds.
engine::Sequence* markLife() {
    return engine::Sequence::create(engine::DelayTime::create(kMarkSeconds),
                                    engine::FadeOut::create(kMarkFade),
                                    engine::RemoveSelf::create());
}

void markMove(engine::Node* layer, const Candidate& move, int score) {
    Vec2 p = cellCentre(move.first);
    Vec2 q = cellCentre(move.second);
    // Orders the ends so that p is the left one, or the lower one in a vertical move. The widening
    // by 10 on each side then grows the rectangle outwards, giving a bar 20 thick.
    if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
    if (p.x == q.x) {
        p.x -= 10;
        q.x += 10;
    } else {
        p.y -= 10;
        q.y += 10;
    }
    const engine::Color4F grey(0.5f, 0.5f, 0.5f, 1.0f);
    engine::DrawNode* bar = engine::DrawNode::create(2);
    bar->drawSolidRect(p, q, grey);
    layer->addChild(bar, 100);
    bar->runAction(markLife());
    // The widening moved p and q by opposite amounts, so their mean is still the midpoint between
    // the two cells.
    const Vec2 middle = (p + q) * 0.5f;
    engine::DrawNode* dot = engine::DrawNode::create(2);
    dot->drawDot(middle, 50, grey);
    layer->addChild(dot, 101);
    dot->runAction(markLife());
    const float size = 90;
    engine::Label* label = engine::Label::createWithTTF(std::to_string(score),
                                                        Context::getInstance()->getFont(), size);
    if (label != nullptr) {
        gameShadow(label, size);
        label->setPosition(middle);
        layer->addChild(label, 102);
        label->runAction(markLife());
    }
}

}  // namespace

void lookAheadSettle(GenBoard& board, std::ostream& out) {
    const bool tutorial = board.level != nullptr && !board.level->tutorialMoves.empty();
    CandidateList found;
    int left = kLookAheadShuffles;
    // Counts matches over the whole run; neither a new round nor a shuffle resets it.
    int cascades = 0;
    for (;;) {
        out << "repeat\n";
        while (board.down()) out << "down1\n";
        while (board.match()) {
            out << "match\n";
            while (board.down()) out << "down2\n";
            // A level that refills into matches for ever never settles.
            if (++cascades > kSettleMaxMatches) return;
        }
        // Growth is tried only when nothing walked. Either one can open new falls or matches,
        // hence the new round.
        if (board.walk() || board.grow()) continue;
        if (!tutorial && !board.getCandidates(found)) {
            board.shuffle();
            out << "shuffle\n";
            if (left < 2) return;
            --left;
            continue;
        }
        out << "candidates\n";
        return;
    }
}

std::vector<int> showCandidates(const Board& board, const Level& level,
                                const CandidateList& candidates, engine::Node* layer,
                                std::ostream& out) {
    std::vector<int> scores;
    for (const Candidate& move : candidates) {
        // Declared outside the block so that it outlives the board that is given its address.
        const Level copyLevel = level;
        int score = 0;
        {
            GenBoard copy(&copyLevel);
            copy.setFallsStraight(false);  // the print shows every falling step
            copyBoard(board, copy);
            out << printBoard(board, move.first, move.second);
            copy.swap(move.first, move.second);
            lookAheadSettle(copy, out);
            for (const auto& [kind, remaining] : copyLevel.goals) {
                const int32_t* got = copy.counterOf(kind);
                // With 5 remaining and 8 collected the goal adds 5; a kind without a counter adds
                // nothing.
                if (got != nullptr) score += std::max(0, std::min(*got, remaining));
            }
        }
        scores.push_back(score);
        if (layer != nullptr) markMove(layer, move, score);
    }
    return scores;
}

}  // namespace vantile

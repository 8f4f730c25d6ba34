/*
 * Copies a board into a headless one, prints a board as text, and drives a board to rest after a
 * move. The settle loop holds no game rules: it asks the step table which operation comes next,
 * and the result of each board call decides whether it falls back to the first step or goes on.
 * Once the steps run out it may search for candidates, and an empty result shuffles the board and
 * sends it through the same steps again. The copy goes through the target's own factories and put
 * calls, so the target's bit boards stay in step with its cells.
 */
#include "board/BoardTools.h"

#include <cstdio>
#include <utility>

namespace vantile {

// The target must hold no items, since the put calls require an empty layer. The two boards share
// no item afterwards: each one is built anew from the values read here.
void copyBoard(const Board& from, GenBoard& to) {
    to.setRandom(from.getRandom());
    // Live hidden items met so far and their headless copies.
    std::vector<std::pair<const Hidden*, Hidden*>> shared;
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const Board::Cell& src = from.at(x, y);
            if (!src.enabled) continue;
            // A reference, not a snapshot: it sees the bottom tile that putBottom places below,
            // which the hide call relies on.
            const Board::Cell& dst = to.at(x, y);
            Coords c{x, y};
            to.enable(c);
            if (src.bottom != nullptr) {
                Board::BottomDesc desc;
                desc.kind = src.bottom->kind;
                desc.layers = src.bottom->layers;
                to.putBottom(c, to.makeBottom(c, desc));
                if (const Hidden* live = src.bottom->hidden) {
                    Hidden* copy = nullptr;
                    // Matched by address, so two separate hidden items of the same kind and group
                    // still get a copy each.
                    for (const auto& [l, h] : shared) {
                        if (l == live) copy = h;
                    }
                    if (copy == nullptr) {
                        // Keep the group letter when the live item knows it (for dumps).
                        const auto* gen = dynamic_cast<const GenHidden*>(live);
                        copy = to.makeHidden(live->kind, gen != nullptr ? gen->group : 0, {});
                        shared.emplace_back(live, copy);
                    }
                    dst.bottom->hide(
                        copy);  // the first tile makes count 1, every further one adds 1
                }
            }
            if (src.blocker != nullptr) {
                Board::BlockerDesc desc;
                desc.kind = src.blocker->kind;
                // The layers are those left now, so no stage has to be applied; stage stays 0 as
                // it only serves pictures.
                desc.layers = src.blocker->layers;
                desc.growable = src.blocker->isGrowable();
                desc.destroysObjects = src.blocker->destroysObjects();
                desc.unbreakable = src.blocker->isUnbreakable();
                to.putBlocker(c, to.makeBlocker(c, desc));
            }
            if (const Object* o = src.object) {
                Board::ObjectDesc desc;
                desc.kind = o->kind;
                desc.powerUp = o->powerUp;
                desc.unbreakable = o->isUnbreakable();
                desc.walkable = o->isWalkable();
                desc.afterWalkCreate = o->afterWalkCreate();
                desc.collectsBelowRow = o->collectsBelowRow();
                desc.shufflable = o->isShufflable();
                to.putObject(c, to.makeObject(c, desc));
            }
        }
    }
}

std::string printBoard(const Board& board, const Coords& a, const Coords& b) {
    std::string out;
    char buf[32];
    for (int x = 0; x < kBoardSide; ++x) {
        out += "--";
        for (int y = 0; y < kBoardSide; ++y) {
            const Board::Cell& cell = board.at(x, y);
            if (!cell.enabled) {
                out += "           ";
                // Leaves before the marking, so a disabled cell is never coloured, even if it is a
                // or b.
                continue;
            }
            // Coordinates outside the board match no cell, so passing such a pair prints without a
            // highlight.
            bool marked = (x == a.x && y == a.y) || (x == b.x && y == b.y);
            if (marked) out += "\33[32;1m";
            if (cell.bottom != nullptr) {
                std::snprintf(buf, sizeof buf, " %02d/", cell.bottom->kind);
                out += buf;
            } else {
                out += " --/";
            }
            if (cell.blocker != nullptr) {
                std::snprintf(buf, sizeof buf, "%02d/", cell.blocker->kind);
                out += buf;
            } else {
                out += "--/";
            }
            if (const Object* o = cell.object) {
                if (o->powerUp == PowerUp::None) {
                    // Two trailing spaces stand in for the slash and power-up letter, keeping a
                    // cell 11 characters wide (4 + 3 + 4) while kinds have at most two digits.
                    std::snprintf(buf, sizeof buf, "%02d  ", o->kind);
                } else {
                    std::snprintf(buf, sizeof buf, "%02d/%c", o->kind,
                                  static_cast<char>(o->powerUp));
                }
                out += buf;
            } else {
                out += "--  ";
            }
            if (marked) out += "\33[0m";
        }
        out += "\n";
    }
    out += "-- BOARD END --\n";
    return out;
}

bool runSettleOperation(Board& board, SettleOperation step) {
    switch (step) {
        case SettleOperation::Down:
            return board.down();
        case SettleOperation::Match:
            return board.match();
        case SettleOperation::Walk:
            return board.walk();
        case SettleOperation::Grow:
            return board.grow();
    }
    return false;
}

SettleReport settle(Board& board, bool searchCandidates, CandidateList& candidates,
                    int maxShuffles) {
    SettleReport report;
    candidates.clear();
    int left = maxShuffles;
    report.rounds = 1;
    std::size_t at = 0;
    for (;;) {
        if (at < kSettleSteps) {
            const SettleRule& rule = kSettleOrder[at];
            // Tested before the call, and the count runs on across walks and shuffles: 1001
            // successful matches are carried out, and the next attempt ends the run.
            if (rule.step == SettleOperation::Match && report.matches > kSettleMaxMatches) {
                report.endless = true;
                return report;
            }
            const bool acted = runSettleOperation(board, rule.step);
            if (acted) {
                if (rule.step == SettleOperation::Down) ++report.falls;
                if (rule.step == SettleOperation::Match) ++report.matches;
                if (rule.step == SettleOperation::Walk) ++report.walks;
                if (rule.then == SettleRule::Then::NewRound) ++report.rounds;
            }
            // A fall or match that acted leads back to index 0, so matching only ever sees a board
            // at rest. Growth gives index 4 whatever it returns, which ends the steps.
            at = nextSettleIndex(at, acted);
            continue;
        }
        // The list is empty here, as it is when stuck; report.searched tells the two apart.
        if (!searchCandidates) return report;
        report.searched = true;
        if (board.getCandidates(candidates)) return report;
        board.shuffle();
        ++report.shuffles;
        // Tested after the shuffle, so a limit of 7 gives seven shuffles, and 0 or 1 gives one.
        // The last shuffle is neither settled nor searched.
        if (left < 2) {
            report.stuck = true;
            return report;
        }
        --left;
        ++report.rounds;
        // A shuffle can form new runs, so the steps start over before the next search.
        at = 0;
    }
}

SettleReport settle(GenBoard& board, CandidateList& candidates, int maxShuffles) {
    // A board without a level counts as having no tutorial, so its candidates are searched.
    bool tutorial = board.level != nullptr && !board.level->tutorialMoves.empty();
    return settle(board, !tutorial, candidates, maxShuffles);
}

}  // namespace vantile

// The soak: the level simulator's bot plays packaged levels through the real game scene on
// the virtual clock, its strokes going through the touch handler, now and then a booster or
// a random swap, and after a lost play sometimes moves given back. After every move the board
// must come to rest with the animation count back at zero (never below), every piece at its
// cell and the views agreeing with the rules; after every play the profile must hold what the
// play did to it (a life, the boosters spent, the best score) in memory and in its file, the
// play's replay must read back to its outcome, and the scene must be let go.
//
// In ctest it plays a sample: every tenth level, two plays each (other engine seeds, so other
// boards). scripts/soak runs it for a given time instead over every level, in turn, and prints
// its figures. Settings, from the environment:
//   VANTILE_SOAK_SECONDS  play for this long, every level in turn (0 or unset: the sample)
//   VANTILE_SOAK_STEP     the sample's step between levels (default 10)
//   VANTILE_SOAK_PLAYS    the sample's plays per level (default 2)
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board_view/GameBoard.h"
#include "board_view/GameObject.h"
#include "board_view/testing/ViewCheck.h"
#include "engine/render/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "play/ReplayStore.h"
#include "tests/play/PlayFixture.h"
#include "ui/UILabel.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#ifdef SOAK_ASAN
// The address sanitizer's count of the bytes allocated and not yet freed (its run time has it
// with gcc and clang alike; gcc ships no header for it).
// NOLINTNEXTLINE(readability-identifier-naming): the sanitizer's own name
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace playtest {
namespace {

using vantile::Context;
using vantile::Coords;
using vantile::GameScene;
using vantile::Level;
using State = GameScene::State;

constexpr const char* kBoosterNames[4] = {"rocket", "gun", "bomb", "dynamite"};
constexpr int kStock = 3;        // each booster's count at the start of a play
constexpr int kMaxMoves = 300;   // per play, moves given back included
constexpr double kEndWait = 60;  // seconds of play clock for the end to come once input is over

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::atoi(text);
}

// Bytes the program holds on the heap (the sanitizer's allocator's count under ASan).
size_t heapBytes() {
#ifdef SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

struct Figures {
    int plays = 0;
    int moves = 0;
    int boosters = 0;
    int extraMoves = 0;
    int won = 0;
    int lost = 0;
    std::set<int> levels;
};

class SoakTest : public PlayTest {
protected:
    // One play of level `index` with engine seed `seed`, every check on the way.
    void playLevel(int index, uint32_t seed, Figures& figures) {
        SCOPED_TRACE("level " + std::to_string(index + 1) + ", engine seed " +
                     std::to_string(seed));
        Context* context = Context::getInstance();
        context->lives = Context::kLivesCap;
        for (const char* name : kBoosterNames) context->boosters[name] = kStock;
        ASSERT_TRUE(context->update());
        const auto scoreBefore = context->scores.find(index);
        const int bestBefore = scoreBefore == context->scores.end() ? 0 : scoreBefore->second;
        const size_t replaysBefore = vantile::ReplayStore().list().size();

        engine::testing::LogCapture capture;
        GameScene::PlayOptions options;
        options.engineSeed = seed;
        GameScene* play = start(index, options);
        ASSERT_NE(play, nullptr);
        engine::RefPtr<GameScene> held(play);
        EXPECT_EQ(context->lives, Context::kLivesCap - 1) << "a started play costs a life";
        std::mt19937 random(seed);
        play->skipTutorial();
        if (play->boosterTutorialStep() < play->boosterTutorialSteps()) {
            ASSERT_TRUE(play->tapBooster(0));
            ASSERT_TRUE(play->applyBooster(Coords{4, 4}));
        }
        ASSERT_TRUE(rest()) << "the start never rests";
        expectAtRest("the start", true);

        int moves = 0;
        bool givenBack = false;
        while (moves < kMaxMoves && !HasFatalFailure()) {
            if (play->state() == State::Lost && !givenBack && random() % 2 == 0) {
                givenBack = true;
                play->backInGame(5);
                ++figures.extraMoves;
                ASSERT_TRUE(rest());
            }
            if (play->state() != State::Idle || play->movesLeft() <= 0 ||
                play->candidates().empty())
                break;
            const std::string what = "move " + std::to_string(moves + 1);
            if (!boosterMove(random, figures) && !swapMove(random)) {
                ADD_FAILURE() << what << ": a valid swap was not taken";
                break;
            }
            ++moves;
            ASSERT_TRUE(rest()) << what << ": the board never rests";
            expectAtRest(what);
        }
        figures.moves += moves;
        for (double t = 0;
             t < kEndWait && play->state() != State::Ended && play->state() != State::Lost;
             t += 1.0 / 60)
            harness_.step();
        ASSERT_TRUE(play->state() == State::Ended || play->state() == State::Lost)
            << "stuck after " << moves << " moves with " << play->movesLeft()
            << " moves left, state " << static_cast<int>(play->state());
        harness_.advance(1.0);  // the popup's delay, the replay written
        const bool won = play->state() == State::Ended;
        (won ? figures.won : figures.lost) += 1;
        EXPECT_EQ(capture.count("never started"), 0);
        EXPECT_EQ(capture.count("without an animation"), 0);
        EXPECT_EQ(play->pendingActions(), won ? 0 : 1) << "a lost play holds input for its popup";

        // The profile, in memory and in its file.
        EXPECT_EQ(context->lives, Context::kLivesCap - (won ? 0 : 1)) << "a won play gives it back";
        for (const char* name : kBoosterNames) {
            const auto used = play->boostersUsed().find(name);
            const int spent = used == play->boostersUsed().end() ? 0 : used->second;
            EXPECT_EQ(context->boosters[name], kStock - spent) << name;
        }
        const int best = context->scores.count(index) != 0 ? context->scores[index] : 0;
        EXPECT_EQ(best, won ? std::max(bestBefore, play->score()) : bestBefore);
        EXPECT_EQ(engine::FileUtils::getInstance()->getValueMapFromFile(Context::filePath()),
                  context->toValueMap())
            << "the file holds what memory holds";

        // Let go: once the director and the fixture drop it, this is its last holder.
        leave();
        EXPECT_EQ(held->getReferenceCount(), 1u) << "something still holds the play's scene";
        // The play's replay (written once the play is over: a lost one when its scene goes with the
        // lose popup up) reads back to its outcome, and the folder keeps no more than its share.
        const std::vector<std::string> names = vantile::ReplayStore().list();
        EXPECT_EQ(names.size(), std::min<size_t>(replaysBefore + 1, vantile::ReplayStore::kKeep));
        ASSERT_FALSE(play->recorder().fileName().empty()) << "the play's replay";
        vantile::ReplayRecord record;
        ASSERT_TRUE(vantile::loadReplayFile(
                        vantile::ReplayStore().pathOf(play->recorder().fileName()), record)
                        .ok());
        vantile::ReplayOutcome outcome = play->outcome();
        outcome.end = won ? vantile::PlayEnd::Won : vantile::PlayEnd::Lost;
        if (!won) outcome.stars = 0;
        EXPECT_EQ(record.outcome, outcome);
        EXPECT_EQ(record.engineSeed, seed);
        EXPECT_EQ(vantile::writeReplayText(record),
                  vantile::writeReplayText(play->recorder().record()))
            << "the file holds what the play recorded";

        held = nullptr;
        ++figures.plays;
        figures.levels.insert(index);
    }

    // Now and then (one move in ten, with a booster in stock) arms a booster and applies it to
    // a random enabled cell. True when it was applied.
    bool boosterMove(std::mt19937& random, Figures& figures) {
        GameScene* play = scene();
        if (random() % 10 != 0) return false;
        const int slot = static_cast<int>(random() % 4);
        if (Context::getInstance()->boosters[kBoosterNames[slot]] <= 0) return false;
        if (!play->tapBooster(slot)) return false;
        std::vector<Coords> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (play->level().cells[x][y].enabled) cells.push_back(Coords{x, y});
        if (cells.empty() || !play->applyBooster(cells[random() % cells.size()])) {
            EXPECT_TRUE(play->applyBooster(std::nullopt)) << "an armed booster is put down";
            return false;
        }
        ++figures.boosters;
        return true;
    }

    // The bot's best swap (the simulator's scoring), or one time in four a random valid one,
    // stroked through the touch handler. True when the move was spent.
    bool swapMove(std::mt19937& random) {
        GameScene* play = scene();
        const vantile::CandidateList& candidates = play->candidates();
        const vantile::Candidate move =
            random() % 4 == 0 ? candidates[random() % candidates.size()] : bestMove();
        const int before = play->movesMade();
        strokeCells(move.first, move.second);
        for (int i = 0; i < 60 && play->movesMade() == before; ++i) harness_.step();
        return play->movesMade() == before + 1;
    }

    // Steps until the board rests (the count at zero for two frames) or the move ended the
    // input of the play (lost, or won and celebrating, where the count holds the popup or
    // the celebration). False when neither came within 30 s of play clock.
    bool rest() {
        GameScene* play = scene();
        int idle = 0;
        for (double t = 0; t < 30; t += 1.0 / 60) {
            const State state = play->state();
            if (state != State::Idle && state != State::Settling) return true;
            harness_.step();
            idle = play->pendingActions() == 0 ? idle + 1 : 0;
            if (idle >= 2) return true;
        }
        return false;
    }

    // The line the view check gives a node of the layer it does not know.
    static std::string leftOverLine(const engine::Node* node) {
        std::ostringstream s;
        s << "left over in the layer: a node at (" << node->getPosition().x << ","
          << node->getPosition().y << ") depth " << node->getLocalZOrder();
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
            sprite != nullptr && sprite->getSpriteFrame() == nullptr)
            s << " (empty sprite)";
        return s.str();
    }

    // Whether a piece runs an action (the hint's nudge, or a move not counted).
    [[nodiscard]] bool pieceMoving() const {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const auto* piece =
                    dynamic_cast<const vantile::GameObject*>(scene()->board()->at(x, y).object);
                if (piece != nullptr && piece->node() != nullptr &&
                    piece->node()->getNumberOfRunningActions() != 0)
                    return true;
            }
        return false;
    }

    // The view check's findings, less the display's nodes: the scene is also the board's
    // layer, so the check sees them as left over. Those of the first rest are the display's
    // (kept in displayNodes_), and later the goals ticked off add their marks.
    std::vector<std::string> viewProblems(bool first) {
        GameScene* play = scene();
        const std::string leftOver = "left over in the layer: ";
        std::multiset<std::string> display;
        for (const engine::RefPtr<engine::Node>& child : play->getChildren())
            if (displayNodes_.count(child.get()) != 0) display.insert(leftOverLine(child.get()));
        for (const auto& [kind, count] : play->rules()->goals()) {
            const vantile::UILabel* label = play->goalLabel(kind);
            if (count > 0 || label == nullptr) continue;
            std::ostringstream mark;
            mark << leftOver << "a node at (" << label->getPosition().x << ","
                 << label->getPosition().y << ") depth "
                 << vantile::Config::get()->countLabelsIndex;
            display.insert(mark.str());
        }
        std::multiset<std::string> firstLeftOvers;
        std::vector<std::string> problems;
        for (const std::string& problem : vantile::viewDisagreements(*play->board(), play)) {
            if (problem.rfind(leftOver, 0) == 0) {
                if (first) {
                    firstLeftOvers.insert(problem);
                    continue;
                }
                const auto known = display.find(problem);
                if (known != display.end()) {
                    display.erase(known);
                    continue;
                }
            }
            problems.push_back(problem);
        }
        if (first) {
            displayNodes_.clear();
            for (const engine::RefPtr<engine::Node>& child : play->getChildren()) {
                const auto line = firstLeftOvers.find(leftOverLine(child.get()));
                if (line == firstLeftOvers.end()) continue;
                firstLeftOvers.erase(line);
                displayNodes_.insert(child.get());
            }
        }
        return problems;
    }

    // The board at rest: the count at zero, every piece at its cell, and once the effects
    // that end by themselves are done, the views agree with the rules. The hint nudges two
    // pieces every seven seconds whatever the board does, so the check is made at the first
    // frame where no piece moves and no effect is left (within five seconds).
    void expectAtRest(const std::string& when, bool first = false) {
        GameScene* play = scene();
        if (play->state() != State::Idle) return;  // the end moves pieces on its own
        std::vector<std::string> problems;
        for (int i = 0; i < 300; ++i) {
            if (!pieceMoving()) {
                if (first ? !vantile::effectsPlaying(*play->board(), play)
                          : (problems = viewProblems(false)).empty())
                    break;
            }
            harness_.step();
        }
        EXPECT_EQ(play->pendingActions(), 0) << when;
        EXPECT_TRUE(piecesAtRest()) << when;
        problems = viewProblems(first);
        for (const std::string& problem : problems) ADD_FAILURE() << when << ": " << problem;
    }

    std::set<const engine::Node*> displayNodes_;  // the display's nodes, from the first rest
};

TEST_F(SoakTest, TheBotPlaysLevelsToTheirEndsWithEveryRestSound) {
    Context::getInstance()->activateBoosters(true);
    const int seconds = envInt("VANTILE_SOAK_SECONDS", 0);
    const int step = std::max(1, envInt("VANTILE_SOAK_STEP", 10));
    const int playsPerLevel = std::max(1, envInt("VANTILE_SOAK_PLAYS", 2));
    const int levels = static_cast<int>(Level::list.size());
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    // The heap is compared between the ends of the first and the last pass over the levels:
    // each level's art is cached by its first play, so the heap grows during the first pass.
    Figures figures;
    size_t heapAfterPass = 0;
    int passes = 0;
    for (uint32_t pass = 0; !HasFatalFailure(); ++pass) {
        if (seconds <= 0 ? pass >= static_cast<uint32_t>(playsPerLevel) : elapsed() >= seconds)
            break;
        bool whole = true;
        for (int index = 0; index < levels && !HasFatalFailure(); index += seconds > 0 ? 1 : step) {
            if (seconds > 0 && elapsed() >= seconds) {
                whole = false;
                break;
            }
            playLevel(index, 1000u * static_cast<uint32_t>(index) + pass + 1, figures);
        }
        if (!whole) break;
        if (++passes == 1) heapAfterPass = heapBytes();
    }
    const size_t heapAtEnd = heapBytes();
    const double grownMb =
        (static_cast<double>(heapAtEnd) - static_cast<double>(heapAfterPass)) / (1 << 20);
    std::printf(
        "soak: %d plays (%d won, %d lost), %d moves (%d boosters, %d moves given back), %zu "
        "levels, %d whole passes, %.1f s; heap after the first pass %.1f MB, at the end %.1f MB "
        "(%+.1f MB)\n",
        figures.plays, figures.won, figures.lost, figures.moves, figures.boosters,
        figures.extraMoves, figures.levels.size(), passes, elapsed(),
        static_cast<double>(heapAfterPass) / (1 << 20), static_cast<double>(heapAtEnd) / (1 << 20),
        grownMb);
    EXPECT_GT(figures.won, 0);
    // A play's scene with its pictures is several megabytes: a kept scene, or a cache that grows
    // with every play, passes this bound within a pass.
    if (passes >= 2) {
        EXPECT_LT(grownMb, 4.0) << "the heap grows from pass to pass";
    }
}

}  // namespace
}  // namespace playtest

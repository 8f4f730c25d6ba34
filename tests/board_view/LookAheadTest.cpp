// The move look-ahead: each candidate played on a headless copy of the live board,
// printed, settled, scored toward the remaining goals and marked on the screen.
#include <gtest/gtest.h>

#include <sstream>

#include "ViewFixture.h"
#include "board/BoardTools.h"
#include "board_view/MoveLookAhead.h"
#include "engine/render/DrawNode.h"

namespace vantile::viewtest {

namespace {

class LookAhead : public ViewTest {};

// A row of three kind-2 pieces along the top is one swap away: (2, 7) up into (2, 8).
// Nothing refills and nothing stands above it to fall, and one tutorial step keeps the
// copy from searching (and shuffling), so exactly that row is collected.
std::string threeOfKind2(const char* goals) {
    return levelText(quietGrid({{{1, 8}, "2"}}), "", goals, 5, "1 0 2 7 2 8");
}
const Candidate kMove{{2, 7}, {2, 8}};

int count(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    int n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

}  // namespace

TEST_F(LookAhead, TheScoreCountsTheCollectionTowardEachGoalUpToWhatRemains) {
    struct Case {
        const char* goals;
        int score;
    };
    for (const Case& c : {Case{"2 10", 3}, Case{"2 2", 2}, Case{"2 10 4 5", 3}, Case{"5 3", 0}}) {
        Play play(threeOfKind2(c.goals));
        std::ostringstream out;
        const auto scores = showCandidates(*play.board, play.level, {kMove}, nullptr, out);
        ASSERT_EQ(scores.size(), 1u) << c.goals;
        EXPECT_EQ(scores[0], c.score) << c.goals;
    }
}

TEST_F(LookAhead, ItPrintsTheBoardAndEachSettleStepAndLeavesTheLiveBoardAlone) {
    Play play(threeOfKind2("2 10"));
    const uint64_t random = play.board->getRandom();
    Object* piece = play.board->at(kMove.first).object;
    std::ostringstream out;
    showCandidates(*play.board, play.level, {kMove}, nullptr, out);
    const std::string text = out.str();
    // The board, then one round with one cascade (nothing falls into the top row), and the
    // tutorial step skips the search: no shuffle, straight to "candidates".
    EXPECT_EQ(text,
              printBoard(*play.board, kMove.first, kMove.second) + "repeat\nmatch\ncandidates\n");
    // The copy played; the live board did not.
    EXPECT_EQ(play.board->at(kMove.first).object, piece);
    EXPECT_EQ(play.board->getRandom(), random);
    EXPECT_TRUE(play.view->collects().empty());
}

TEST_F(LookAhead, ACopyWithoutMovesIsShuffledSevenTimesAndGivesUp) {
    std::string grid;
    for (int i = 0; i < 81; ++i) grid += i % 2 ? "7 " : "8 ";
    Play play(levelText(grid));
    std::ostringstream out;
    showCandidates(*play.board, play.level, {{{0, 0}, {1, 0}}}, nullptr, out);
    EXPECT_EQ(count(out.str(), "shuffle"), 7);
    EXPECT_EQ(count(out.str(), "repeat"), 7);
    EXPECT_EQ(count(out.str(), "candidates"), 0);
}

TEST_F(LookAhead, EachMoveIsMarkedWithItsScoreForFiveSeconds) {
    Play play(threeOfKind2("2 10"));
    show(play);
    const std::size_t before = play.scene->getChildrenCount();
    const Candidate across{{5, 5}, {6, 5}};
    std::ostringstream out;
    showCandidates(*play.board, play.level, {kMove, across}, play.scene, out);
    ASSERT_EQ(play.scene->getChildrenCount(), before + 6);
    std::vector<engine::Node*> marks;
    for (const auto& child : play.scene->getChildren())
        if (child->getLocalZOrder() >= 100 && child->getLocalZOrder() <= 102)
            marks.push_back(child);
    ASSERT_EQ(marks.size(), 6u);
    std::vector<std::string> texts;
    for (engine::Node* m : marks)
        if (m->getLocalZOrder() == 102) {
            texts.push_back(engine::testing::Harness::textOf(m));
            EXPECT_EQ(m->getPosition(), (cellCentre(kMove.first) + cellCentre(kMove.second)) * 0.5f)
                << "the first label sits between its cells";
            break;
        }
    EXPECT_EQ(texts, std::vector<std::string>{"3"});
    harness_->advance(5.0);
    EXPECT_EQ(play.scene->getChildrenCount(), before + 6);
    harness_->advance(0.3);
    EXPECT_EQ(play.scene->getChildrenCount(), before);
}

TEST_F(LookAhead, AnEmptyListDoesNothing) {
    Play play(threeOfKind2("2 10"));
    std::ostringstream out;
    EXPECT_TRUE(showCandidates(*play.board, play.level, {}, play.scene, out).empty());
    EXPECT_TRUE(out.str().empty());
}

}  // namespace vantile::viewtest

// The item rules shared by both implementations, on the headless items.
#include <gtest/gtest.h>

#include "board/GenBoard.h"

namespace vantile {

TEST(Items, ABottomWithOneLayerDoesNotSurviveACrack) {
    GenBoard board;
    Bottom* b = board.withBottom({0, 0}, 31, 1);
    // crack() reports whether a layer is left: going from 1 to 0 returns false. The tile is not
    // gone at that point, as its layers can still be read and the test removes it itself.
    EXPECT_FALSE(b->crack());
    EXPECT_EQ(b->layers, 0);
    b->removed();
}

TEST(Items, BlockersCrackDownToZero) {
    GenBoard board;
    Blocker* b = board.withBlocker({0, 0}, 22, 3, false, false);
    // Three layers go 3, 2, 1, 0, so the first two cracks return true and the third false. Nothing
    // is counted until collected() is called.
    EXPECT_TRUE(b->crack());
    EXPECT_TRUE(b->crack());
    EXPECT_FALSE(b->crack());
    EXPECT_FALSE(b->isMatchable());
    EXPECT_TRUE(b->isCrackable());
    EXPECT_FALSE(b->isUnbreakable());
    b->collected();
    EXPECT_EQ(board.collected[22], 1);
}

TEST(Items, AMagicPieceIsUnbreakableUntilToldOtherwise) {
    GenBoard board;
    Object* o = board.withObject({0, 0}, 3, PowerUp::Type);
    EXPECT_TRUE(o->isUnbreakable());
    EXPECT_TRUE(o->isMatchable());
    EXPECT_FALSE(o->isCrackable());
    // The call returns true although the new state is false, so the result must not be taken for
    // the flag's new value.
    EXPECT_TRUE(o->setUnbreakable(false));
    EXPECT_FALSE(o->isUnbreakable());
    o->removed();
    EXPECT_EQ(board.collected[3], 0);  // removed pieces do not count
}

struct KindCase {
    int kind;
    bool matchable;
    bool crackable;
    bool powerable;
};

class ObjectKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ObjectKinds, AnswerFromTheirKind) {
    GenBoard board;
    Object* o = board.withObject({0, 0}, GetParam().kind, PowerUp::None);
    EXPECT_EQ(o->isMatchable(), GetParam().matchable);
    EXPECT_EQ(o->isCrackable(), GetParam().crackable);
    EXPECT_EQ(o->isPowerable(), GetParam().powerable);
    EXPECT_TRUE(o->isShufflable());
    EXPECT_FALSE(o->isWalkable());
    o->removed();
}

// Kinds 0 and -4 answer like ordinary pieces, while 100 behaves like 7 and 51. Kind 10 shows that
// a matchable piece need not be powerable.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectKinds,
    ::testing::Values(KindCase{1, true, false, true}, KindCase{6, true, false, true},
                      KindCase{7, false, true, false}, KindCase{10, true, false, false},
                      KindCase{51, false, true, false}, KindCase{100, false, true, false},
                      KindCase{0, true, false, true}, KindCase{-4, true, false, true}));

TEST(Items, FallFlagsFollowTheirRules) {
    GenBoard board;
    Object* o = board.withObject({0, 0}, 2, PowerUp::None);
    // Continuing or ending needs a fall in progress, and beginning needs the piece at rest. Each
    // call returns false when its condition is not met, so a second beginFall is refused.
    EXPECT_FALSE(o->continueFall({0, 0}));
    EXPECT_FALSE(o->endFall());
    EXPECT_TRUE(o->beginFall({0, 0}));
    EXPECT_FALSE(o->beginFall({0, 0}));
    EXPECT_TRUE(o->continueFall({0, 0}));
    EXPECT_TRUE(o->endFall());
    EXPECT_FALSE(o->falling);
    o->removed();
}

TEST(Items, AHiddenItemUnderThreeTilesGoesWithTheThird) {
    GenBoard board;
    Hidden* h = board.makeHidden(41, 'a', {});
    Bottom* tiles[3];
    // The loop variable is a reference to the pointer, so the assignment fills the array. A plain
    // copy would leave tiles[] uninitialised.
    for (Bottom*& t : tiles) {
        t = board.withBottom({0, 0}, 31, 1);
        t->hide(h);
    }
    EXPECT_EQ(h->count, 3);
    tiles[0]->collected();
    tiles[1]->removed();  // a tile leaving without counting still uncovers
    EXPECT_EQ(board.collected[41], 0);
    tiles[2]->collected();
    EXPECT_EQ(board.collected[41], 1);
    // The count goes 3, 2, 1, 0 and the item is collected at zero. Only two tiles are counted,
    // because the middle one was removed.
    EXPECT_EQ(board.collected[31], 2);
}

TEST(Items, KindsOutsideTheCountersCountNothing) {
    GenBoard board;
    EXPECT_EQ(board.counterOf(62), nullptr);
    EXPECT_EQ(board.counterOf(-1), nullptr);
    EXPECT_EQ(board.counterOf(61), &board.collected[61]);
    // Kind 62 is just past the last counter and counterOf gives null for it, so collected() has to
    // cope without a counter. The sum below also catches a count landing in a wrong slot.
    board.withObject({0, 0}, 62, PowerUp::None)->collected();
    board.withBlocker({0, 0}, 99, 1, false, false)->collected();
    int total = 0;
    for (int c : board.collected) total += c;
    EXPECT_EQ(total, 0);
}

}  // namespace vantile

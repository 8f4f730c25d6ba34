#pragma once

#include <functional>

#include "board/Board.h"
#include "board_view/BoardScene.h"

namespace vantile {

// Most steps one run of the settle chain takes without any animation starting before it
// gives up (a board that keeps changing without pictures never settles otherwise).
inline constexpr int kSettleChainMaxSteps = 10000;

// The settle chain the scene runs when its count of running animations returns to zero:
// from `from`, the steps of kSettleOrder (BoardTools.h; down, then match, then walk, then
// grow), each tried only while the ones before it started no animation. `busy` answers whether
// animations are running (the scene's count above zero) and is asked after every operation, so an
// operation that started animations ends the run even when its result says nothing happened (a
// match that only cracked a blocker). An operation that changed the board without starting an
// animation goes on as kSettleOrder says (again from down, except after growth), as the
// headless settle loop does.
//
// Returns true when the chain ran to its end: the board has settled and the scene goes on
// with its own done step. Returns false when animations are running (their end resumes
// the chain) and for Settle::None.
bool settleChain(Board& board, BoardScene::Settle from, const std::function<bool()>& busy);

}  // namespace vantile

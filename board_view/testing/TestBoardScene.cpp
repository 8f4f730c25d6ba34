/*
 * Stands in for the game scene by counting animations and recording reports. Each countUp must be
 * matched by a countDown; the one that brings the count to zero runs the settle chain on the
 * attached board, and animations started there raise the count again, so their own end resumes the
 * chain. Only a chain that runs to its end leads to the shuffle check and then onSettled.
 */
#include "board_view/testing/TestBoardScene.h"

#include <algorithm>

#include "board_view/SettleChain.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

namespace vantile {

TestBoardScene::TestBoardScene(engine::Scene* scene) : scene_(scene) {}

TestBoardScene::~TestBoardScene() = default;

engine::Node* TestBoardScene::boardNode() {
    return scene_;
}

void TestBoardScene::countUp() {
    ++pending_;
    ++ups_;
}

void TestBoardScene::countDown(Settle from) {
    --pending_;
    ++downs_;
    // Taken before the early return, so a count that drops below zero is recorded even with no
    // board attached.
    lowest_ = std::min(lowest_, pending_);
    if (pending_ != 0 || board_ == nullptr) return;
    if (!settleChain(*board_, from, [this] { return pending_ > 0; })) return;
    ++settles_;
    if (shuffleWhenStuck_) {
        CandidateList candidates;
        if (!board_->getCandidates(candidates)) {
            // A shuffle may start animations, so onSettled can be called with the count above
            // zero.
            ++shuffles_;
            board_->shuffle();
        }
    }
    if (onSettled) onSettled();
}

void TestBoardScene::collect(int kind, bool removed) {
    collects_.push_back({kind, removed});
    if (!removed) return;
    auto goal = goals_.find(kind);
    // Stops at zero, so further items of a fulfilled goal are recorded but do not make the count
    // negative.
    if (goal != goals_.end() && goal->second.first > 0) --goal->second.first;
}

engine::Node* TestBoardScene::toCollect(int kind) {
    auto goal = goals_.find(kind);
    if (goal == goals_.end() || goal->second.first <= 0) return nullptr;
    return goal->second.second;
}

void TestBoardScene::playSound(const std::string& name) {
    sounds_.push_back(name);
}

void TestBoardScene::setGoal(int kind, int count, const engine::Vec2& at) {
    auto& goal = goals_[kind];
    goal.first = count;
    // The icon is made once per kind. A later call for the same kind changes the count but leaves
    // the icon at its first place.
    if (goal.second == nullptr) {
        goal.second = engine::Node::create();
        goal.second->setPosition(at);
    }
}

int TestBoardScene::goalLeft(int kind) const {
    auto goal = goals_.find(kind);
    return goal == goals_.end() ? 0 : goal->second.first;
}

int TestBoardScene::soundCount(const std::string& name) const {
    return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), name));
}

void TestBoardScene::clearRecords() {
    collects_.clear();
    sounds_.clear();
    // The running count and its lowest value are kept, since animations may still be under way.
    ups_ = downs_ = settles_ = shuffles_ = 0;
}

bool runUntilSettled(engine::testing::Harness& harness, const TestBoardScene& scene, double limit) {
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    int quiet = 0;
    for (double t = 0; t < limit; t += interval) {
        // Two checks in a row must find zero: the first sets quiet to 1 and steps a frame, the
        // second returns.
        if (scene.pending() == 0 && ++quiet > 1) return true;
        if (scene.pending() != 0) quiet = 0;
        harness.step();
    }
    return scene.pending() == 0;
}

}  // namespace vantile

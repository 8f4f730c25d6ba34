// GameScene: set-up, the board's reports, the move cycle and its decisions, extra moves, the
// home button, the result report and the record of the play. The display, the inputs, the
// celebration and the tutorials are in the other GameScene*.cpp files (see GameScene.h).
#include "play/GameScene.h"

#include <utility>

#include "board_view/GameBoard.h"
#include "board_view/Geometry.h"
#include "board_view/SettleChain.h"
#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Touch.h"
#include "engine/render/DrawNode.h"
#include "play/Boosters.h"
#include "play/PlayRoutes.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "profile/Scores.h"
#include "services/Analytics.h"
#include "ui/Audio.h"
#include "ui/UILabel.h"
#include "ui/UIScene.h"

namespace vantile {

GameScene* GameScene::createScene(const PlayRoutes& routes, int level) {
    return createScene(routes, level, PlayOptions{});
}

GameScene* GameScene::createScene(const PlayRoutes& routes, int level, const PlayOptions& options) {
    return createAutoreleased<GameScene>(routes, level, options);
}

GameScene::~GameScene() {
    // A play on screen that went without the director's cleanup still ends (a scene never
    // shown was no play).
    if (entered_) endPlay();
    // The board removes its pictures from this scene, so it goes while the scene still is.
    board_.reset();
}

bool GameScene::init(const PlayRoutes& routes, int level, const PlayOptions& options) {
    if (!engine::Scene::init()) return false;
    routes_ = &routes;
    if (Level::list.empty()) {
        engine::log(engine::LogLevel::Error, "PLAY: no level files loaded; cannot play level %d",
                    level + 1);
        return false;
    }
    if (level < 0) {
        engine::log(engine::LogLevel::Error, "PLAY: no level index %d", level);
        return false;
    }
    Context* context = Context::getInstance();
    Audio::playGameMusic();
    // Every started play costs a life; a won play gives it back.
    context->delLives();

    Level::current = level;
    levelIndex_ = level;
    level_ = Level::list[static_cast<std::size_t>(level) % Level::list.size()];
    rules_ = std::make_unique<PlayRules>(level_.goals, getLevelBestScore(level + 1));
    movesMade_ = 0;
    stars_ = {};
    shuffles_ = 0;
    praise_ = PraiseWindow{};
    state_ = State::Idle;
    movesWarned_ = false;
    losses_ = 0;

    X_OFF = boardOffsetX(level_.enableSize().first);
    if (const Config* config = Config::get()) Y_OFF = config->boardOffsetY;
    geometry_ = BoardGeometry{X_OFF, Y_OFF, X_SIZE, Y_SIZE};

    screenView("game");
    reportGameStart(context->userid, level + 1);

    // The play's own seed for the shared generator, so that its decorations and the
    // celebration repeat when the play is replayed.
    engineSeed_ =
        options.engineSeed ? *options.engineSeed : static_cast<uint32_t>(engine::random());
    engine::setRandomSeed(engineSeed_);
    BoosterStock stock;
    stock.activated = context->boostersActivated;
    for (std::size_t i = 0; i < kBoosters.size(); ++i)
        stock.counts[i] = context->getBooster(kBoosters[i].name);
    recorder_.setWriting(options.writeReplay);
    recorder_.start(level + 1, level_, engineSeed_, stock);

    initUI(level + 1);
    initBoard();
    initEvents();
    setUpTutorial();

    if (candidates_.empty()) {
        // A first board without a valid swap would leave the player stuck until a booster
        // is used: it is reshuffled before the first move.
        engine::log(engine::LogLevel::Info,
                    "PLAY: level %d starts without a valid swap; reshuffled before the first "
                    "move",
                    level + 1);
        board_->shuffle();
    }
    scheduleUpdate();
    return true;
}

void GameScene::initBoard() {
    board_ = std::make_unique<GameBoard>(*this, level_);
    board_->getCandidates(candidates_);
}

void GameScene::initEvents() {
    celebrationStart_ = 0;
    pendingActions_ = 0;
    boosterApplied_ = false;
    armedBooster_ = PowerUp::None;
    hint();
    initTouchListener();
    initKeyListener();
}

void GameScene::initTouchListener() {
    engine::EventListenerTouchOneByOne* listener = touch_.start(this, false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
    // A cancelled stroke frees the finger (otherwise no later stroke would be taken).
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        if (touch != nullptr && touch->getId() == activeTouch_) activeTouch_ = -1;
    };
}

void GameScene::setUpTutorial() {
    tutorialStep_ = 0;
    tutorialMoves_.clear();
    tutorialCells_.clear();
    tutorialMasks_.clear();
    if (level_.tutorialMoves.empty()) return;
    tutorialMoves_ = level_.tutorialMoves;
    tutorialCells_ = level_.tutorialCells;
    placeTutorialDescr(0);
    const Config* config = Config::get();
    const int z = config != nullptr ? config->tutorialBlankIndex : 0;
    const std::set<std::pair<int, int>> none;
    const auto& first = tutorialCells_.empty() ? none : tutorialCells_[0];
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!board_->at(x, y).enabled) continue;
            engine::DrawNode* mask = engine::DrawNode::create(2);
            const engine::Vec2 c = cellCentre(Coords{x, y});
            mask->drawSolidRect({c.x - X_SIZE / 2, c.y - Y_SIZE / 2},
                                {c.x + X_SIZE / 2, c.y + Y_SIZE / 2},
                                engine::Color4F(34 / 255.0f, 22 / 255.0f, 69 / 255.0f, 1.0f));
            mask->setOpacity(first.count({x, y}) != 0 ? 0 : 200);
            addChild(mask, z);
            tutorialMasks_[{x, y}] = mask;
        }
}

void GameScene::update(float dt) {
    playTime_ += dt;
}

void GameScene::onExit() {
    // Leaving the screen is not the end of the play: a rewarded video is pushed over it and
    // popped again. The play ends in cleanup(), when the scene goes for good.
    touch_.stop();
    keys_.stop();
    UIWindowScene::onExit();
}

void GameScene::onEnter() {
    UIWindowScene::onEnter();
    entered_ = true;
    // Back from a scene pushed over the play: the touch and key listeners are started again.
    if (!touch_.isActive() && recorder_.started()) initTouchListener();
    if (!keys_.isActive() && recorder_.started()) initKeyListener();
}

void GameScene::cleanup() {
    endPlay();
    UIWindowScene::cleanup();
}

void GameScene::endPlay() {
    if (playEnded_ || !rules_) return;
    playEnded_ = true;
    if (state_ == State::Ended) return;  // won: reported and written when the celebration ended
    if (state_ == State::Lost) {
        reportResult("lose");
        finishRecord(PlayEnd::Lost, lostAt_);
        return;
    }
    // Neither won nor lost (the quit popup's way to the map, another play over this one, the
    // program closing): left. Nothing is reported, the life stays spent.
    finishRecord(PlayEnd::Left, playTime_);
}

// --- What the board reports --------------------------------------------------------------

void GameScene::countUp() {
    ++pendingActions_;
}

void GameScene::countDown(Settle from) {
    if (pendingActions_ <= 0) {
        engine::log(engine::LogLevel::Warn, "PLAY: an animation ended that never started");
        pendingActions_ = 0;
        return;
    }
    --pendingActions_;
    if (pendingActions_ == 0) runSettleChain(from);
}

void GameScene::runSettleChain(Settle from) {
    // The chain runs to its end by itself: an animation that ends inside it (none should)
    // does not start a second chain.
    if (inSettleChain_ || !board_) return;
    inSettleChain_ = true;
    const bool settled = settleChain(*board_, from, [this] { return pendingActions_ > 0; });
    inSettleChain_ = false;
    if (settled) done();
}

// --- The move cycle ------------------------------------------------------------------------

void GameScene::done() {
    // A lost play waits for its popup, a won one for its celebration's timer, an ended one
    // for nothing.
    if (state_ == State::Lost || state_ == State::WonWaiting || state_ == State::Ended) return;
    const bool celebrating = state_ == State::Celebrating;
    if (!celebrating) refreshGoalLabels();
    SettleFacts facts;
    facts.celebrating = celebrating;
    facts.goalsDone = rules_->toCollect() <= 0;
    facts.movesLeft = level_.moves;
    facts.boosterApplied = boosterApplied_;
    facts.shuffles = shuffles_;
    facts.movesWarned = movesWarned_;
    if (playGoesOn(facts)) {
        board_->getCandidates(candidates_);
        facts.hasCandidates = !candidates_.empty();
    }
    const SettleDecision d = decideSettle(facts);
    switch (d.step) {
        case SettleStep::Reshuffle:
            if (d.tooManyShuffles) routes_->showTooManyShuffles(*this);
            shuffles_ = d.shufflesAfter;
            if (d.startMovesPulse) startMovesPulse();
            board_->shuffle();
            return;
        case SettleStep::GoOn:
            shuffles_ = d.shufflesAfter;
            if (d.clearBoosterApplied) boosterApplied_ = false;
            if (d.startMovesPulse) startMovesPulse();
            return;
        case SettleStep::Lose:
            lose();
            return;
        case SettleStep::Win:
            win();
            return;
        case SettleStep::Celebrate:
            partyEnd();
            return;
    }
}

void GameScene::lose() {
    if (!enterState(State::Lost)) return;
    Audio::play("lose");
    ++losses_;
    // Input stays closed while the popup is up.
    ++pendingActions_;
    // The result and the record wait for the lose popup's way out (endPlay): moves given
    // back after a video carry the same play on.
    lostAt_ = playTime_;
    routes_->showLose(*this);
}

void GameScene::win() {
    if (!enterState(State::WonWaiting)) return;
    movesAtWin_ = level_.moves;
    if (movesLabel_ != nullptr) {
        movesLabel_->stopAllActions();
        movesLabel_->setScale(1.0f);
        movesLabel_->setColor(engine::Color3B{255, 255, 255});
    }
    Context::getInstance()->addLives(1);
    ++pendingActions_;
    const double elapsed = engine::now() - celebrationStart_;
    auto* wait = engine::DelayTime::create(static_cast<float>(winWait(elapsed)));
    auto* go = engine::CallFunc::create([this] {
        enterState(State::Celebrating);
        --pendingActions_;
        if (scoreLabel_ != nullptr) {
            auto* grow = engine::Spawn::create(engine::ScaleBy::create(0.4f, 1.25f),
                                               engine::FadeTo::create(0.4f, 255));
            auto* shrink = engine::Spawn::create(engine::ScaleBy::create(0.6f, 0.8f),
                                                 engine::FadeTo::create(0.6f, 192));
            scoreLabel_->runAction(
                engine::RepeatForever::create(engine::Sequence::create(grow, shrink)));
        }
        partyEnd();
    });
    runAction(engine::Sequence::create(wait, go));
}

void GameScene::startMovesPulse() {
    movesWarned_ = true;
    if (movesLabel_ == nullptr) return;
    auto* up = engine::EaseBounceInOut::create(engine::ScaleTo::create(0.25f, 1.5f));
    auto* back = engine::EaseBounceInOut::create(engine::ScaleTo::create(0.25f, 1.0f));
    movesLabel_->runAction(engine::RepeatForever::create(engine::Sequence::create(up, back)));
}

void GameScene::refreshGoalLabels() {
    for (const auto& [kind, count] : rules_->goals()) {
        auto label = goalLabels_.find(kind);
        if (label != goalLabels_.end() && label->second != nullptr) label->second->setInt(count);
    }
}

void GameScene::backInGame(int moves) {
    if (playEnded_) {
        engine::log(engine::LogLevel::Warn,
                    "PLAY: %d moves given back after the play of level %d ended; ignored", moves,
                    levelIndex_ + 1);
        return;
    }
    level_.moves += moves;
    if (movesLabel_ != nullptr) movesLabel_->setInt(level_.moves);
    board_->getCandidates(candidates_);
    ReplayInput input;
    input.kind = ReplayInputKind::ExtraMoves;
    input.count = moves;
    record(input);
    // Reopens the input that the lose path closed (only that: a call without a loss
    // must not open input during animations).
    if (state_ == State::Lost && enterState(State::Idle)) --pendingActions_;
}

void GameScene::homeButtonCallback() {
    if (!playing()) return;
    record(ReplayInput{0, ReplayInputKind::Home});
    routes_->showQuit(*this);
}

void GameScene::reportResult(const std::string& result) {
    int boosters = 0;
    for (const auto& [name, count] : boostersUsed_) boosters += count;
    reportGameEnd(Context::getInstance()->userid, Level::current + 1, score(), movesMade_,
                  rules_->toCollect(), boosters, result == "win");
}

// --- State, outcome and the record -------------------------------------------------------

GameScene::State GameScene::state() const {
    if (state_ == State::Idle && pendingActions_ > 0) return State::Settling;
    return state_;
}

bool GameScene::enterState(State next) {
    bool allowed = false;
    switch (next) {
        case State::Idle:
            allowed = state_ == State::Lost;
            break;
        case State::Lost:
        case State::WonWaiting:
            allowed = state_ == State::Idle;
            break;
        case State::Celebrating:
            allowed = state_ == State::WonWaiting;
            break;
        case State::Ended:
            allowed = state_ == State::Celebrating;
            break;
        case State::Settling:
            break;  // the count of animations says it, never the state
    }
    if (!allowed) {
        engine::log(engine::LogLevel::Warn, "PLAY: level %d cannot go from state %d to %d",
                    levelIndex_ + 1, static_cast<int>(state_), static_cast<int>(next));
        return false;
    }
    state_ = next;
    return true;
}

bool GameScene::canTakeInput(ReplayInputKind kind) const {
    switch (kind) {
        case ReplayInputKind::Swap:
        case ReplayInputKind::Apply:
        case ReplayInputKind::Disarm:
            return pendingActions_ == 0 && !celebrating();
        case ReplayInputKind::Booster:
            return pendingActions_ == 0;
        case ReplayInputKind::ExtraMoves:
            return state_ == State::Lost;
        case ReplayInputKind::Home:
            return playing();
        case ReplayInputKind::SkipTutorial:
        case ReplayInputKind::SkipBoosterTutorial:
        case ReplayInputKind::Reward:
            return true;
    }
    return false;
}

ReplayOutcome GameScene::outcome() const {
    ReplayOutcome o;
    o.score = score();
    if (!playing()) {
        o.end = PlayEnd::Won;
        o.stars = getScoreStars(levelIndex_ + 1, o.score);
        o.movesLeft = movesAtWin_;
    } else {
        o.end = state_ == State::Lost ? PlayEnd::Lost : PlayEnd::Left;
        o.movesLeft = level_.moves;
    }
    return o;
}

void GameScene::record(ReplayInput input) {
    input.time = playTime_;
    recorder_.add(input);
}

ReplayOutcome GameScene::outcomeAs(PlayEnd end) const {
    ReplayOutcome o = outcome();
    o.end = end;
    if (end != PlayEnd::Won) o.stars = 0;
    return o;
}

void GameScene::finishRecord(PlayEnd end, double endTime) {
    recorder_.finish(endTime, outcomeAs(end));
}

engine::Vec2 GameScene::cellPoint(const Coords& cell) const {
    return engine::Vec2{geometry_.centreX(cell.x), geometry_.centreY(cell.y)};
}

UILabel* GameScene::goalLabel(int kind) const {
    auto it = goalLabels_.find(kind);
    return it == goalLabels_.end() ? nullptr : it->second;
}

engine::Node* GameScene::goalIcon(int kind) const {
    auto it = goalIcons_.find(kind);
    return it == goalIcons_.end() ? nullptr : it->second;
}

engine::DrawNode* GameScene::tutorialMask(const Coords& cell) const {
    auto it = tutorialMasks_.find({cell.x, cell.y});
    return it == tutorialMasks_.end() ? nullptr : it->second;
}

}  // namespace vantile

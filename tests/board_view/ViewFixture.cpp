/*
 * Builds small levels as text and plays them without a real game around them. Text from levelText
 * becomes a Level inside Play, whose start() wires scene, view and board together. ViewTest
 * supplies the harness that runs the scene and steps it until the view's count settles, then
 * compares views with rules. The configuration must be loaded before a Play is made, since start()
 * reads it.
 */
#include "ViewFixture.h"

#include <map>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Config.h"

namespace vantile::viewtest {

namespace {

// Two words make a pair: the default spawn list has 10 words, giving 5. An empty list gives 0.
int pairsIn(std::string_view list) {
    std::istringstream in{std::string(list)};
    int n = 0;
    std::string word;
    while (in >> word) ++n;
    return n / 2;
}

}  // namespace

std::string levelText(std::string_view grid, std::string_view spawn, std::string_view goals,
                      int seed, std::string_view tutorial) {
    std::ostringstream out;
    out << seed << " 30 astronaut mars\n"
        << pairsIn(spawn) << " " << spawn << "\n"
        << pairsIn(goals) << " " << goals << "\n"
        << grid << "\n"
        << tutorial << "\n";
    return out.str();
}

int quiet(int x, int y) {
    // A step right changes the sum by 1 and a step up by 2, so side neighbours always differ
    // modulo 5. Example: (8, 8) gives 24 % 5 + 1 = 5.
    return (x + 2 * y) % 5 + 1;
}

std::string quietGrid(const std::vector<std::pair<Coords, std::string>>& cells) {
    std::map<std::pair<int, int>, std::string> special;
    // A cell listed twice keeps its last token; one outside 0 to 8 is silently ignored.
    for (const auto& [c, token] : cells) special[{c.x, c.y}] = token;
    std::ostringstream grid;
    for (int y = 8; y >= 0; --y) {
        for (int x = 0; x < 9; ++x) {
            auto s = special.find({x, y});
            if (s != special.end()) {
                grid << s->second;
            } else {
                grid << quiet(x, y);
            }
            grid << (x < 8 ? " " : "\n");
        }
    }
    return grid.str();
}

bool showsFrame(engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
    // A frame name missing from the cache reads as "not shown", so a misspelt name can make a zero
    // count pass.
    return sprite != nullptr && f != nullptr && sprite->isFrameDisplayed(f);
}

std::vector<engine::Node*> showing(engine::Node* layer, const std::string& frame) {
    std::vector<engine::Node*> found;
    for (const auto& child : layer->getChildren())
        if (showsFrame(child, frame)) found.push_back(child);
    return found;
}

int countShowing(engine::Node* layer, const std::string& frame) {
    return static_cast<int>(showing(layer, frame).size());
}

void Play::hit(const Coords& c) {
    Board::Map map;
    map.mark(c) = 2;
    board->explode(map);
}

Play::Play(const std::string& text) : level(text, "") {
    start();
}

Play::Play(const Level& l) : level(l) {
    start();
}

void Play::start() {
    scene = engine::Scene::create();
    view = std::make_unique<TestBoardScene>(scene);
    // The quiet grids have no move at all; a test that wants the game's reshuffle asks.
    view->setShuffleWhenStuck(false);
    // These offsets are not members of Play: a second Play overwrites them for the first.
    X_OFF = boardOffsetX(level.enableSize().first);
    Y_OFF = Config::get()->boardOffsetY;
    board = std::make_unique<GameBoard>(*view, level);
    view->attach(board.get());
}

Play::~Play() {
    // Detach first, so the view never holds a pointer to a destroyed board.
    view->attach(nullptr);
    board.reset();
}

GameObject* Play::piece(const Coords& c) const {
    return dynamic_cast<GameObject*>(board->at(c).object);
}

std::vector<std::string> Play::disagreements() const {
    return viewDisagreements(*board, scene);
}

void ViewTest::SetUpTestSuite() {
    if (Config::get() == nullptr) Config::load("config.plist");
}

void ViewTest::SetUp() {
    harness_ = std::make_unique<engine::testing::Harness>(engine::Size(450, 796),
                                                          engine::Size(1592, 2816));
    harness_->renderer().setRecording(false);
}

void ViewTest::TearDown() {
    harness_.reset();
    // Nodes made outside a frame wait in the pool; drain it as a frame's end would.
    engine::AutoreleasePool::getInstance().clear();
}

void ViewTest::show(Play& play) {
    harness_->runScene(play.scene);
}

bool ViewTest::settle(const Play& play, double limit) {
    return runUntilSettled(*harness_, *play.view, limit);
}

void ViewTest::expectAtRest(const Play& play, const std::string& when) {
    // A failed ASSERT leaves only this method; the calling test goes on.
    ASSERT_TRUE(settle(play)) << when << ": the count never returned to zero";
    EXPECT_EQ(play.view->pending(), 0) << when;
    EXPECT_GE(play.view->lowest(), 0) << when << ": the count went below zero";
    // Effects and flights finish on their own; the views are checked once they have.
    for (int frame = 0; frame < 180 && effectsPlaying(*play.board, play.scene); ++frame)
        harness_->step();
    // Checked again because the steps above may have started new animations.
    EXPECT_EQ(play.view->pending(), 0) << when << ": effects started animations";
    for (const std::string& p : play.disagreements()) ADD_FAILURE() << when << ": " << p;
}

}  // namespace vantile::viewtest

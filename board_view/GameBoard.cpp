// The game board, in this order:
//   set-up           depths, atlases, init, the level-cell and rule factories, base sprites
//   rule overrides   swap (with the staged magic swap), match, down
//   effect hooks     lines, bomb, magic rays and glows
//   for the views    picture tracking, counted animations, collection pictures
#include "board_view/GameBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "board_view/GameBlocker.h"
#include "board_view/GameBottom.h"
#include "board_view/GameHidden.h"
#include "board_view/GameObject.h"
#include "board_view/Geometry.h"
#include "board_view/detail/Pictures.h"
#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Config.h"

namespace vantile {

using engine::Vec2;
using Settle = BoardScene::Settle;

namespace {

// The atlases whose frames the board shows: pieces, blockers, tiles and icons; effects.
constexpr const char* kAtlases[] = {"items/items.plist", "vfx/vfx_atlas.plist",
                                    "vfx/vfx_magic.plist"};

// Seconds a staged magic swap waits before the rules' swap runs.
constexpr float kMagicDelay = 1.0f;
// Seconds a magic ray's frames take in all.
constexpr float kRayDuration = 1.22f;

GameBoard::Depths depthsFromConfig() {
    GameBoard::Depths d;
    const Config* config = Config::get();
    if (config == nullptr) {
        // The flag is static, so the warning appears once per process, however many boards are
        // made without a configuration.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::log(engine::LogLevel::Warn,
                        "BOARD_VIEW: no configuration loaded; board depths and effect durations "
                        "are 0");
        }
        return d;
    }
    d.base = config->baseIndex;
    d.collected = config->collectedIndex;
    d.powerup = config->powerupIndex;
    d.object = config->objectIndex;
    d.blocker = config->blockerIndex;
    d.bottom = config->bottomIndex;
    d.hidden = config->hiddenIndex;
    d.bombExplosion = config->bombExplosionIndex;
    d.bombDuration = config->bombExplosionDuration;
    d.lineExplosion = config->lineExplosionIndex;
    d.lineDuration = config->lineExplosionDuration;
    return d;
}

// The full layer count of a level item that fill() made with `layers` left at `stage`:
// the level cell says it; a copy without the cell undoes the stage rule.
int fullLayers(int levelLayers, bool fromLevel, int layers, int stage) {
    // Undoes the rule layers = full - stage + 1: an item of 3 layers that starts at stage 2 has 2
    // left, and 2 + 2 - 1 gives the 3 back. Stage 0 means intact, so there the layers left are
    // already the full count.
    if (fromLevel) return levelLayers;
    return stage > 0 ? layers + stage - 1 : layers;
}

}  // namespace

// ---------------------------------------------------------------- set-up

GameBoard::GameBoard(BoardScene& scene, const Level& level)
    : scene_(scene), level_(&level), depths_(depthsFromConfig()) {
    // The frames have to be in the cache before init(), which makes sprites by frame name. An
    // atlas that is already loaded is not loaded again, so a later board costs no second read.
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kAtlases) {
        if (!cache->isSpriteFramesWithFileLoaded(atlas)) cache->addSpriteFramesWithFile(atlas);
    }
    // Called from this constructor's own body because virtual calls reach the overrides of this
    // class from here on; during a base constructor they would still go to the base versions. An
    // override in a class derived from this one would not be reached yet.
    init();
}

GameBoard::~GameBoard() {
    // Raised before the first item is destroyed, so that code reached from the items' destructors
    // can tell teardown from play.
    tearingDown_ = true;
    // Items first (they still reach this board), then whatever is still animating.
    clearItems();
    // Bottom tiles hold plain pointers to these hidden items, so the tiles go first, in
    // clearItems(), and their targets after them.
    hidden_.clear();
    magicTimer_ = nullptr;
    // Actions on these pictures hold callbacks that capture this board, so they must end before
    // the board does. A picture outside the scene can still carry actions and has no parent to be
    // removed from, which is why it is cleaned up directly. The references in pictures_ keep the
    // nodes alive through the loop.
    for (const engine::RefPtr<engine::Node>& picture : pictures_) {
        if (picture->getParent() != nullptr) {
            picture->removeFromParent();
        } else {
            picture->cleanup();
        }
    }
    pictures_.clear();
}

void GameBoard::init() {
    // The pieces' layer first (fill makes them), its strips once the cells are known.
    pieces_ = PieceLayer::create();
    addPicture(pieces_, depths_.object);
    fill(*level_);
    // y runs upwards, so the last enabled cell of a column decides its top: a column with cells at
    // y = 0 to 5 and 7 gets 8. A column without cells keeps 0.
    std::vector<int> tops(kBoardSide, 0);
    for (int x = 0; x < kBoardSide; ++x)
        for (int y = 0; y < kBoardSide; ++y)
            if (at(x, y).enabled) tops[static_cast<std::size_t>(x)] = y + 1;
    pieces_->setColumnTops(tops);
    if (level_->goals.count(51) == 0) return;
    // Kind 51 is carried out at the bottom: arrows under the bottom row show where.
    for (int x = 0; x < 9; ++x) {
        // A column whose bottom cell is not on the board gets no arrow.
        if (!at(x, 0).enabled) continue;
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("arrow_down.png");
        if (arrow == nullptr) continue;
        // This is the centre of an imaginary cell one row below row 0.
        arrow->setPosition(Vec2(static_cast<float>(X_OFF + x * X_SIZE + X_SIZE / 2),
                                static_cast<float>(Y_OFF - Y_SIZE + Y_SIZE / 2)));
        arrow->setScale(contentScale());
        addPicture(arrow, 10);
        // The arrow fades down to 80 and back to 255 in a two-second cycle that has no end of its
        // own; it stops when the board's destructor takes the picture away.
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(1.0f, 80), engine::FadeTo::create(1.0f, 255))));
    }
}

void GameBoard::enableCell(const Coords& c, const Level::Field&) {
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("base_01.png");
    // The tile is decoration: when its frame is missing, the cell stays enabled and merely has no
    // ground picture.
    if (base == nullptr) return;
    base->setPosition(cellCentre(c));
    base->setScale(contentScale());
    addPicture(base, depths_.base);
}

Object* GameBoard::makeObject(const Coords& c, const ObjectDesc& desc) {
    GameObject* piece = nullptr;
    // A walking piece is built by a constructor that takes neither a power-up nor the alien flag,
    // so those two fields of desc have no effect on it. The settings after the branch apply to
    // both sorts.
    if (desc.walkable) {
        piece = new GameObject(desc.kind, this, c, true);
        piece->setAfterWalkCreate(desc.afterWalkCreate);
    } else {
        piece = new GameObject(desc.kind, desc.powerUp, this, c, desc.alien);
    }
    if (desc.unbreakable) piece->setUnbreakable(true);
    piece->setCollectsBelowRow(desc.collectsBelowRow);
    piece->setShufflable(desc.shufflable);
    return piece;
}

Blocker* GameBoard::makeBlocker(const Coords& c, const BlockerDesc& desc) {
    // The level cell is used for the full count just when it describes a blocker of this same
    // kind. A blocker of another kind, or one made where the level had none, falls back to the
    // count worked out from desc.layers and desc.stage.
    const Level::Field* f = c.inside() ? &level_->cells[c.x][c.y] : nullptr;
    const bool fromLevel = f != nullptr && f->hasBlocker && f->blockerKind == desc.kind;
    auto* blocker = new GameBlocker(
        desc.kind, fullLayers(fromLevel ? f->blockerLayers : 0, fromLevel, desc.layers, desc.stage),
        this, c, desc.stage);
    blocker->layers = desc.layers;  // the rules decided; the picture followed the same rule
    blocker->setGrowable(desc.growable);
    blocker->setDestroysObjects(desc.destroysObjects);
    blocker->setUnbreakable(desc.unbreakable);
    return blocker;
}

Bottom* GameBoard::makeBottom(const Coords& c, const BottomDesc& desc) {
    const Level::Field* f = c.inside() ? &level_->cells[c.x][c.y] : nullptr;
    const bool fromLevel = f != nullptr && f->hasBottom && f->bottomKind == desc.kind;
    auto* bottom = new GameBottom(
        desc.kind, fullLayers(fromLevel ? f->bottomLayers : 0, fromLevel, desc.layers, desc.stage),
        this, c, desc.stage);
    // The constructor received the full count, from which the stage is derived; the number of
    // layers still left is the one in desc.
    bottom->layers = desc.layers;
    return bottom;
}

Hidden* GameBoard::makeHidden(int kind, int, const std::vector<Coords>& where) {
    // hidden_ owns the item and the caller gets a plain pointer. When the vector grows it moves
    // the owning pointers and not the items, so addresses handed out earlier stay valid until the
    // destructor clears the list.
    hidden_.push_back(std::make_unique<GameHidden>(kind, this, where));
    return hidden_.back().get();
}

Object* GameBoard::randomObject(const Coords& c, PowerUp p) {
    // The same pick as the headless board, so that a copy of this board spawns the same
    // kinds: nothing is drawn without spawn weights, and a zero weight sum takes the
    // drawn value itself (no division by zero).
    if (level_->colors.empty()) return nullptr;
    // One number is drawn per call, whatever the outcome. An extra or a skipped draw would shift
    // the random sequence and change the pieces that follow for the same seed.
    const uint32_t r = rand();
    const int32_t total = level_->colorsWeight;
    // With weights 3 for kind 1 and 1 for kind 2 the total is 4. A draw of 7 leaves 3; taking off
    // 3 gives 0, which is not below zero, and taking off 1 gives -1, so kind 2 is made. A draw of
    // 2 leaves 2 and already picks kind 1. The cast is signed, so draws from 2^31 up give a
    // remainder of zero or less, which a positive first weight turns into a pick of the first
    // kind.
    int64_t w = total == 0 ? int64_t{r} : int64_t{static_cast<int32_t>(r) % total};
    for (const auto& [kind, weight] : level_->colors) {
        w -= weight;
        if (w < 0) return withObject(c, kind, p);
    }
    // Reached when the weights run out before w drops below zero. colorsWeight counts repeated
    // kinds too, while the map keeps one weight per kind: with a total of 6 and map weights
    // summing to 4, a remainder of 5 ends here and no piece is made.
    return nullptr;
}

Object* GameBoard::withObject(const Coords& c, int kind, PowerUp p) {
    return new GameObject(kind, p, this, c, false);
}

Blocker* GameBoard::withBlocker(const Coords& c, int kind, int layers, bool growable,
                                bool destroysObjects) {
    // Stage 0 makes the blocker intact, so the given layers are its full count. It also stays
    // breakable, since nothing here sets that flag.
    auto* blocker = new GameBlocker(kind, layers, this, c, 0);
    blocker->setGrowable(growable);
    blocker->setDestroysObjects(destroysObjects);
    return blocker;
}

Bottom* GameBoard::withBottom(const Coords& c, int kind, int layers) {
    return new GameBottom(kind, layers, this, c, 0);
}

// ---------------------------------------------------------------- rule overrides

bool GameBoard::swap(const Coords& a, const Coords& b) {
    // The range test has to come before the cells are read. Swaps that are out of range or touch
    // an empty cell go straight to the base rules, which decide on them without any staging.
    if (!a.inside() || !b.inside()) return Board::swap(a, b);
    Object* oa = at(a.x, a.y).object;
    Object* ob = at(b.x, b.y).object;
    if (oa == nullptr || ob == nullptr) return Board::swap(a, b);
    const PowerUp pa = oa->powerUp;
    const PowerUp pb = ob->powerUp;
    // A magic piece next to a piece that does not match only trades places (the rules do
    // not smash them), so there is nothing to sweep and no ray to draw.
    if ((pa != PowerUp::Type && pb != PowerUp::Type) || !oa->isMatchable() || !ob->isMatchable()) {
        return Board::swap(a, b);
    }
    // Both pieces are tested first because a pair of magic pieces would also satisfy the next
    // branch. In the single cases the magic piece's cell is passed first, since the rays start
    // there.
    if (pa == PowerUp::Type && pb == PowerUp::Type) {
        explodeMagics(a, b);
    } else if (pa == PowerUp::Type) {
        explodeMagic(a, b);
    } else {
        explodeMagic(b, a);
    }
    stageSwap(a, b);
    // Returned about a second before the pieces trade places: the caller learns that the swap was
    // accepted, not that the board has changed.
    return true;
}

void GameBoard::stageSwap(const Coords& a, const Coords& b) {
    // The wait is one running animation, so input stays closed until the rules' swap has
    // run and its collections have counted up.
    scene_.countUp();
    // A node without a picture carries the delay. Adding it through addPicture also means that the
    // destructor stops it, so the callback cannot run on a board that is gone.
    engine::Node* timer = engine::Node::create();
    addPicture(timer, 0);
    magicTimer_ = timer;
    timer->runAction(engine::Sequence::create(engine::DelayTime::create(kMagicDelay),
                                              engine::CallFunc::create([this, a, b] {
                                                  // The callback runs long after stageSwap has
                                                  // returned, so it holds its own copies of both
                                                  // coordinates.
                                                  magicTimer_ = nullptr;
                                                  Board::swap(a, b);
                                                  // Has to follow the swap. Counting down first could
                                                  // bring the count to zero and resume the settle
                                                  // chain on a board where the two pieces have not
                                                  // traded places yet.
                                                  scene_.countDown(Settle::FromDown);
                                              }),
                                              engine::RemoveSelf::create()));
}

bool GameBoard::match() {
    const bool matched = Board::match();
    // One sound per successful pass, however many groups that pass found.
    if (matched) playSound("match");
    return matched;
}

bool GameBoard::down() {
    return Board::down();
}

// ---------------------------------------------------------------- effect hooks

void GameBoard::explodeLineVertical(const Coords& c) {
    playSound("powerup_line");
    const double angles[] = {90, 270};
    explodeLines(c, angles, 2);
}

void GameBoard::explodeLineHorizontal(const Coords& c) {
    playSound("powerup_line");
    const double angles[] = {0, 180};
    explodeLines(c, angles, 2);
}

void GameBoard::explodeLineCross(const Coords& c) {
    playSound("powerup_line");
    const double angles[] = {45, 135, 225, 315};
    explodeLines(c, angles, 4);
}

void GameBoard::explodeLines(const Coords& c, const double* angles, int count) {
    const float cs = contentScale();
    const float d = depths_.lineDuration;
    for (int i = 0; i < count; ++i) {
        engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("vfx_line1.png");
        if (line == nullptr) return;
        line->setPosition(cellCentre(c));
        // The strip is anchored at its right end, so it grows out of the cell against the
        // direction of its angle. The angle lists hold opposite pairs, such as 90 and 270, so
        // together the strips still cover both sides.
        line->setAnchorPoint(Vec2(1.0f, 0.5f));
        line->setRotation(static_cast<float>(-angles[i]));
        // The strip starts at a hundredth of its length and stretches to four times it in d
        // seconds. It fades over the last 34 percent, and 0.66 d + 0.34 d = d, so growing and
        // fading end together and the strip is then removed.
        line->setScale(0.01f * cs, cs);
        addPicture(line, depths_.lineExplosion);
        line->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(d, 4 * cs, cs),
                                  engine::Sequence::create(engine::DelayTime::create(0.66f * d),
                                                           engine::FadeOut::create(0.34f * d))),
            engine::RemoveSelf::create()));
    }
}

void GameBoard::explodeBomb(const Coords& c) {
    playSound("bomb");
    const auto& frames = framesOf("vfx_bomb_%02d.png", 1);
    if (frames.empty()) return;
    // The list holds plain pointers; the references cached in frames_ keep the frames alive.
    std::vector<engine::SpriteFrame*> list(frames.begin(), frames.end());
    engine::Sprite* bomb = engine::Sprite::createWithSpriteFrame(list.front());
    bomb->setPosition(cellCentre(c));
    bomb->setScale(contentScale());
    addPicture(bomb, depths_.bombExplosion);
    // Dividing by the number of frames makes the whole burst last bombDuration however many frames
    // the atlas has. The empty case has returned above, so the divisor is not zero.
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(
        list, depths_.bombDuration / static_cast<float>(list.size()));
    bomb->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
}

// Draws nothing, because swap() has already started the rays and glows for a magic piece before
// the rules run.
void GameBoard::explodeMagic(const Coords&, const std::vector<Coords>&) {}

void GameBoard::explodeMagic(const Coords& magic, const Coords& other) {
    // Runs while the pieces still stand where they were before the swap. It changes nothing on the
    // board; the sweep itself comes with the delayed Board::swap.
    const Object* target = at(other.x, other.y).object;
    if (target == nullptr) return;
    std::vector<Coords> targets;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            // Pieces under a blocker get no ray. The partner piece has the wanted kind itself, so
            // it is among the targets unless a blocker covers it.
            const Cell& cell = at(x, y);
            if (cell.object != nullptr && cell.blocker == nullptr &&
                cell.object->kind == target->kind)
                targets.push_back({x, y});
        }
    }
    playSound("magic");
    const Vec2 from = cellCentre(magic);
    for (const Coords& t : targets) magicRay(from, t);
    for (const Coords& t : targets) magicGlow(t, false);
}

void GameBoard::explodeMagics(const Coords& a, const Coords& b) {
    std::vector<Coords> targets;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            const Coords c{x, y};
            const Cell& cell = at(x, y);
            if (cell.object != nullptr && cell.blocker == nullptr && cell.object->isMatchable() &&
                c != a && c != b)
                targets.push_back(c);
        }
    }
    playSound("magic");
    const float cs = contentScale();
    if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("vfx_magic_glow.png")) {
        // One large glow sits midway between the two magic pieces, a depth above the rays, and
        // grows to fifty times its size while it fades in.
        glow->setPosition((cellCentre(a) + cellCentre(b)) * 0.5f);
        glow->setBlendMode(engine::BlendMode::Additive);
        glow->setScale(cs);
        glow->setOpacity(0);
        addPicture(glow, depths_.lineExplosion + 1);
        glow->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.05f),
            engine::EaseOut::create(engine::Spawn::create(engine::FadeIn::create(1.0f),
                                                          engine::ScaleBy::create(1.0f, 50.0f)),
                                    2.0f),
            engine::RemoveSelf::create()));
    }
    // The rays alternate between the two pieces: targets 0, 2 and 4 are hit from b, targets 1 and
    // 3 from a. Both pieces seem to fire, and with an odd number b fires one more.
    for (std::size_t i = 0; i < targets.size(); ++i)
        magicRay(cellCentre(i % 2 == 0 ? b : a), targets[i]);
    for (const Coords& t : targets) magicGlow(t, true);
}

void GameBoard::magicRay(const Vec2& from, const Coords& target) {
    const float cs = contentScale();
    const Vec2 to = cellCentre(target);
    const auto& frames = framesOf("vfx_magic_%02d.png", 0);
    if (frames.empty()) return;
    std::vector<engine::SpriteFrame*> list(frames.begin(), frames.end());
    engine::Sprite* ray = engine::Sprite::createWithSpriteFrame(list.front());
    const Vec2 d = to - from;
    ray->setAnchorPoint(Vec2(0.0f, 0.5f));
    ray->setPosition(from);
    // atan2 measures counter-clockwise and the sprite's rotation runs the other way, hence the
    // minus sign.
    ray->setRotation(-engine::radiansToDegrees(std::atan2(d.y, d.x)));
    ray->setScale(0.001f, 2 * cs);
    addPicture(ray, depths_.lineExplosion);
    // The ray is stretched until its width equals the distance: a 150-wide frame and a distance of
    // 300 give a scale of 2. Its left end is the anchor, so it stays on the source while the tip
    // travels. The lower bound of 1 prevents a division by zero.
    const float width = std::max(ray->getContentSize().width, 1.0f);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(
        list, kRayDuration / static_cast<float>(list.size()));
    // The tip arrives after 0.3 s, but the frames run for 1.22 s and the longer part sets the end.
    // That is past the one-second delay of the staged swap; rays are not counted as running
    // animations, so nothing waits for them.
    ray->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Animate::create(animation),
                              engine::ScaleTo::create(0.3f, d.length() / width, 2 * cs)),
        engine::CallFunc::create([this] { playSound("match"); }), engine::RemoveSelf::create()));
}

void GameBoard::magicGlow(const Coords& target, bool doubleMagic) {
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName("vfx_magic_glow.png");
    if (glow == nullptr) return;
    const float cs = contentScale();
    glow->setPosition(cellCentre(target));
    glow->setBlendMode(engine::BlendMode::Additive);
    glow->setScale(cs);
    glow->setOpacity(0);
    addPicture(glow, depths_.lineExplosion);
    // The glow of a double swap takes 0.05 + 1 s, in step with the large central glow; the single
    // one bounces in over 1.25 s.
    if (doubleMagic) {
        glow->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.05f),
                                     engine::EaseIn::create(engine::FadeIn::create(1.0f), 2.0f),
                                     engine::RemoveSelf::create()));
    } else {
        glow->runAction(
            engine::Sequence::create(engine::EaseBounceOut::create(engine::FadeIn::create(1.25f)),
                                     engine::RemoveSelf::create()));
    }
}

// ---------------------------------------------------------------- for the views

void GameBoard::addPicture(engine::Node* node, int z) {
    // Pruning has to come before the append: a new node has no parent and no running action yet,
    // so a pass made afterwards would drop it.
    if (pictures_.size() >= pruneAt_) prunePictures();
    pictures_.emplace_back(node);
    if (engine::Node* layer = scene_.boardNode()) layer->addChild(node, z);
}

void GameBoard::addPiece(engine::Node* node) {
    if (pictures_.size() >= pruneAt_) prunePictures();
    pictures_.emplace_back(node);
    // Pieces go into their own layer, with the scene's node as the fallback while that layer does
    // not exist.
    if (pieces_ != nullptr) {
        pieces_->addChild(node, depths_.object);
    } else if (engine::Node* layer = scene_.boardNode()) {
        layer->addChild(node, depths_.object);
    }
}

void GameBoard::prunePictures() {
    // Pictures that left the scene and stopped are done with.
    std::erase_if(pictures_, [](const engine::RefPtr<engine::Node>& p) {
        // Both tests are needed. A picture outside the scene may still run an action whose
        // callback counts down, and one that is idle but still in the scene must be taken out by
        // the destructor.
        return p->getParent() == nullptr && p->getNumberOfRunningActions() == 0;
    });
    // The next pass waits until the list has doubled, which keeps the cost per added picture
    // small: 300 survivors set the mark at 600, and 100 leave it at the minimum of 256.
    pruneAt_ = std::max<std::size_t>(256, pictures_.size() * 2);
}

void GameBoard::runCounted(engine::Node* target, engine::FiniteTimeAction* action, Settle from) {
    // Counted before the action starts, so the count cannot touch zero in between. The matching
    // countDown sits at the end of the sequence; stopping the action early would skip it and keep
    // input closed.
    scene_.countUp();
    target->runAction(engine::Sequence::create(
        action, engine::CallFunc::create([this, from] { scene_.countDown(from); })));
}

engine::CallFunc* GameBoard::reportEnd(int kind, bool removed) {
    return engine::CallFunc::create([this, kind, removed] {
        // The item is reported before the count goes down, because that countdown may reach zero
        // and resume the settle chain, which should find the goals up to date. This step does not
        // count up itself: whoever runs it must have called countUp() before.
        scene_.collect(kind, removed);
        scene_.countDown(Settle::FromDown);
    });
}

void GameBoard::playCollection(int kind, const Vec2& at, bool alien) {
    // Nothing in this method touches the count of running animations, so a flight or burst does
    // not hold up the settle chain by itself. Without an icon the kind is not wanted, and the item
    // bursts where it stood.
    engine::Node* icon = scene_.toCollect(kind);
    if (icon == nullptr) {
        playObjectExplosion(kind, at);
        return;
    }
    if (alien) playSound("alien");
    engine::Sprite* flight =
        engine::Sprite::createWithSpriteFrameName(detail::pictureName("icon_%02d.png", kind));
    if (flight == nullptr) return;
    const float cs = contentScale();
    flight->setPosition(at);
    flight->setScale(1.2f * cs);
    addPicture(flight, depths_.collected);
    // The target point is worked out once, at the start, so the flight does not follow an icon
    // that moves during that second. The picture shrinks from 1.2 times its normal size to normal
    // on the way.
    flight->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::JumpTo::create(1.0f, scene_.whereToFly(icon), 500.0f, 1),
                              engine::ScaleTo::create(1.0f, cs)),
        engine::CallFunc::create([this] { playSound("to_inventory"); }),
        engine::RemoveSelf::create()));
}

void GameBoard::playObjectExplosion(int kind, const Vec2& at) {
    const Config* config = Config::get();
    if (config == nullptr) return;
    auto entry = config->objectExplosions.find(kind);
    // A kind without an entry disappears without a burst, and so does one whose frames are
    // missing.
    if (entry == config->objectExplosions.end()) return;
    const Config::Explosion& e = entry->second;
    const auto& frames = framesOf(e.frames, 1);
    if (frames.empty()) return;
    std::vector<engine::SpriteFrame*> list(frames.begin(), frames.end());
    engine::Sprite* burst = engine::Sprite::createWithSpriteFrame(list.front());
    burst->setPosition(at);
    burst->setScale(contentScale());
    if (e.color) burst->setColor(*e.color);
    addPicture(burst, e.index);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(
        list, e.duration / static_cast<float>(list.size()));
    burst->runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
}

const std::vector<engine::RefPtr<engine::SpriteFrame>>& GameBoard::framesOf(
    const std::string& pattern, int first) {
    auto found = frames_.find(pattern);
    if (found != frames_.end()) return found->second;
    // The entry is created before any frame is looked up, so a pattern that yields nothing is
    // remembered as empty and is neither searched nor logged again by this board.
    std::vector<engine::RefPtr<engine::SpriteFrame>>& frames = frames_[pattern];
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::string name;
    if (!detail::numberedName(pattern, first, name)) {
        engine::log(engine::LogLevel::Warn,
                    "BOARD_VIEW: frame pattern \"%s\" needs exactly one number field; no frames",
                    pattern.c_str());
        return frames;
    }
    // Frames are taken in number order up to the first gap: with 01, 02 and 04 in the atlas the
    // list ends after 02. The cap of 1000 numbers bounds the search.
    for (int n = first; n < first + 1000 && detail::numberedName(pattern, n, name); ++n) {
        engine::SpriteFrame* frame = cache->findSpriteFrame(name);
        if (frame == nullptr) break;
        frames.emplace_back(frame);
    }
    // None at all: the lookup that logs, once for this board.
    if (frames.empty() && detail::numberedName(pattern, first, name))
        (void)cache->getSpriteFrameByName(name);
    return frames;
}

}  // namespace vantile

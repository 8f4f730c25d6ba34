/*
 * Holds lists of frames and turns the progress of an interval action into the frame a sprite
 * shows. An Animate reads frames, loops and the restore flag from the Animation it retains, while
 * its duration is fixed when it is created. startWithTarget resets the index and may keep the
 * sprite's frame, update switches frames, and stop puts the kept frame back. A target that is not
 * a Sprite is left untouched.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SdlTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create(float delayPerUnit, unsigned loops) {
    auto* a = new Animation();
    a->setDelayPerUnit(delayPerUnit);
    a->loops_ = loops;
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* a = create(delayPerUnit, loops);
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    return a;
}

Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    if (t) addSpriteFrame(SpriteFrame::createWithTexture(t));
}

float Animation::getDuration() const {
    return delay_ * static_cast<float>(frames_.size());
}

Animation* Animation::clone() const {
    // The copy gets its own list but shares the SpriteFrame objects. The restore flag is no
    // parameter of the factory, so it is copied separately.
    Animation* a = createWithSpriteFrames(std::vector<SpriteFrame*>(frames_.begin(), frames_.end()),
                                          delay_, loops_);
    a->restore_ = restore_;
    return a;
}

Animate* Animate::create(Animation* animation) {
    // update takes a remainder by the frame count, so an empty animation must be refused here.
    if (!animation || animation->getFrames().empty()) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    // Zero loops count as one. Four frames at 0.1 s with three loops last 0.4 x 3 = 1.2 s.
    a->initWithDuration(animation->getDuration() *
                        static_cast<float>(std::max(1u, animation->getLoops())));
    a->autorelease();
    return a;
}

Animate::~Animate() = default;

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->getFrames().rbegin(),
                                     animation_->getFrames().rend());
    Animation* a = Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(),
                                                     animation_->getLoops());
    a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    // Forgets the frame of an earlier run, so that a run without restoring cannot put it back.
    originalFrame_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->getSpriteFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    const int n = static_cast<int>(frames.size());
    const unsigned loops = std::max(1u, animation_->getLoops());
    // Frame k shows from k x delay until (k + 1) x delay within each loop; the small bias
    // keeps a step that lands exactly on a boundary from showing the previous frame.
    double pos = static_cast<double>(std::clamp(t, 0.f, 1.f)) * loops * n + 1e-4;
    // With 4 frames, 2 loops and t = 0.625, pos is just over 5, and 5 % 4 gives index 1, the
    // second frame of the second loop.
    int index = static_cast<int>(std::floor(pos)) % n;
    // At the end the remainder would wrap to 0 and leave the first frame showing.
    if (t >= 1.f) index = n - 1;
    if (index != current_) {
        current_ = index;
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    if (sprite && originalFrame_) sprite->setSpriteFrame(originalFrame_);
    originalFrame_.reset();
    ActionInterval::stop();
}

}  // namespace engine

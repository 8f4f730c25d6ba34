#pragma once
// Frame animation: an Animation is a list of sprite frames shown one after another with a
// fixed delay per frame, a number of loops and whether the sprite's frame is put back at the
// end; Animate is the action that plays it on a Sprite. Animate lasts frames x delay x loops
// seconds and is an ordinary interval action (sequences, repeats and eases work with it).

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // An empty animation with this delay per frame; add frames afterwards.
    static Animation* create(float delayPerUnit = 0.1f, unsigned loops = 1);
    // Frames in order (null entries are skipped), delay in seconds per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // Adds a frame of the frame cache by name; an unknown name is skipped (logged once).
    void addSpriteFrameWithName(const std::string& frameName);
    // Adds the whole image of a file as a frame; a missing file is skipped (logged).
    void addSpriteFrameWithFile(const std::string& filename);

    [[nodiscard]] const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float delay) { delay_ = delay > 0.f ? delay : 0.f; }
    [[nodiscard]] float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    [[nodiscard]] unsigned getLoops() const { return loops_; }
    // Whether the sprite gets back the frame it showed before the animation.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return restore_; }
    // Seconds of one loop: frames x delay.
    [[nodiscard]] float getDuration() const;

    [[nodiscard]] Animation* clone() const;

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    // nullptr when the animation is null or has no frames.
    static Animate* create(Animation* animation);
    ~Animate() override;

    [[nodiscard]] Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last (-1 before the first update).
    [[nodiscard]] int getCurrentFrameIndex() const { return current_; }

    [[nodiscard]] Animate* clone() const override;
    [[nodiscard]] Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animate() = default;
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;  // held while running when restoring
    int current_ = -1;
};

}  // namespace engine

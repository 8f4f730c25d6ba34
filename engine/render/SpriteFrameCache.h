#pragma once
// SpriteFrameCache: the process-wide table of named sprite frames, filled from atlas
// property lists (format in engine/README.md, "Sprite atlas"). Adding an atlas twice is
// harmless; a later atlas that repeats a frame name replaces the earlier frame.

#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class SpriteFrame;
class Texture;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads an atlas plist (resolved through the search paths) and its texture beside it.
    // Returns the number of frames added; 0 and one log line when the file, its texture or
    // its "frames" are unusable. A file already added returns 0 and changes nothing.
    int addSpriteFramesWithFile(const std::string& plist);

    // Adds an atlas whose texture is given (the metadata's file name is not used).
    int addSpriteFramesWithFile(const std::string& plist, Texture* texture);

    // Adds one frame under a name (replacing any frame of that name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame of that name, or nullptr and one log line (per name) when it is unknown.
    [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name);

    // Like getSpriteFrameByName but silent: for code that probes names (numbered frames).
    [[nodiscard]] SpriteFrame* findSpriteFrame(const std::string& name) const;

    [[nodiscard]] bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void removeSpriteFrameByName(const std::string& name);
    // Forgets every frame and every loaded file.
    void removeSpriteFrames();

    [[nodiscard]] size_t getFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loadedFiles_;      // full paths of atlases already read
    std::set<std::string> reportedMissing_;  // frame names logged once
};

}  // namespace engine

/*
 * Builds picture names from number patterns and turns them into engine nodes. Two ways of filling
 * a pattern stand side by side: pictureName hands it to snprintf, while numberedName parses it by
 * hand because its pattern comes from data. The node makers differ on missing art: frameSprite
 * puts an empty sprite in its place, itemSkeleton passes the null on to its caller.
 */
#include "board_view/detail/Pictures.h"

#include <cstdio>
#include <string>

#include "board_view/Geometry.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace vantile::detail {

// The pattern is a real format string here, so it must have exactly the integer fields the
// arguments fill. Names longer than 127 characters are cut to fit the buffer.
std::string pictureName(const char* pattern, int a) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

std::string pictureName(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

bool numberedName(const std::string& pattern, int n, std::string& out) {
    out.clear();
    bool filled = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Reads one field as flag, width, then type letter. A third width digit is left where the
        // letter should be, so "%123d" is refused.
        std::size_t j = i + 1;
        char flag = 0;
        if (j < pattern.size() && (pattern[j] == '0' || pattern[j] == '-')) flag = pattern[j++];
        std::size_t width = 0;
        for (int digits = 0;
             digits < 2 && j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++digits)
            width = width * 10 + static_cast<std::size_t>(pattern[j++] - '0');
        const bool integer =
            j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 'i' || pattern[j] == 'u');
        if (filled || !integer) {
            out.clear();
            return false;
        }
        std::string number =
            pattern[j] == 'u' ? std::to_string(static_cast<unsigned>(n)) : std::to_string(n);
        if (number.size() < width) {
            const std::size_t pad = width - number.size();
            if (flag == '-') {
                number.append(pad, ' ');
            } else if (flag == '0') {
                // Zeros go in after a minus sign: "%03d" with -7 gives "-07", not "0-7".
                number.insert(number[0] == '-' ? 1 : 0, pad, '0');
            } else {
                number.insert(0, pad, ' ');
            }
        }
        out += number;
        filled = true;
        // Leaves i on the type letter; the loop's own increment then moves past the field.
        i = j;
    }
    if (!filled) out.clear();
    return filled;
}

engine::Sprite* frameSprite(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (sprite == nullptr) sprite = engine::Sprite::create();
    sprite->setScale(contentScale());
    return sprite;
}

engine::Node* itemSkeleton(int kind) {
    engine::SkeletonAnimation* skeleton = engine::SkeletonAnimation::createWithFile(
        pictureName("items/animations/obj_%02d.json", kind),
        pictureName("items/animations/obj_%02d.atlas", kind));
    if (skeleton != nullptr) skeleton->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return skeleton;
}

}  // namespace vantile::detail

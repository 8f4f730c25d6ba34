/*
 * Turns skeleton JSON text into a SkeletonData and answers lookups on the finished object. Parsing
 * runs in one pass over a parsed document: bones, then slots, then attachments, then animations.
 * That order matters, because each stage turns names into indexes through the maps that earlier
 * stages filled. Only broken JSON, a root that is not an object, or a skeleton left without bones
 * makes the parse fail; other bad entries are skipped or get defaults. The small readers at the
 * top carry that tolerance, so the stages themselves check little more than container types.
 */
#include "engine/fx/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using JsonValue = rapidjson::Value;

// Reads a member as a number when it is one, else the default.
float number(const JsonValue& object, const char* key, float fallback) {
    // FindMember needs a JSON object, so callers check IsObject before they pass a value to this
    // or the other readers.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return fallback;
    // Read as a double so that the range check comes before the narrowing: 1e35 is a valid double
    // but has no float value, and it yields the fallback.
    double v = it->value.GetDouble();
    // Beyond a float's range (or not finite) counts as missing too.
    if (!std::isfinite(v) || std::fabs(v) > 1e30) return fallback;
    return static_cast<float>(v);
}

// Accepts only JSON true or false; a number such as 1 gives the fallback.
bool boolean(const JsonValue& object, const char* key, bool fallback) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsBool()) return fallback;
    return it->value.GetBool();
}

// A string member, or the fallback when missing or of another type.
std::string string(const JsonValue& object, const char* key, const std::string& fallback = {}) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return fallback;
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// Returns a pointer into the document, valid only while that document lives. A member holding JSON
// null still gives a non-null pointer, so callers must test the type as well.
const JsonValue* member(const JsonValue& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The curve belongs to the key that starts a segment. A missing or unrecognised name becomes
// Linear rather than dropping the key.
SkeletonCurve curve(const JsonValue& key) {
    std::string name = string(key, "curve", "linear");
    if (name == "stepped") return SkeletonCurve::Stepped;
    if (name == "smooth") return SkeletonCurve::Smooth;
    return SkeletonCurve::Linear;
}

// Value of one hex digit in either case, or -1 for any other character, which parseColor takes as
// a reason to reject the whole text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" (or "rrggbb"); anything else leaves the colour white and opaque.
void parseColor(const std::string& text, SkeletonSlotData& slot) {
    if (text.size() != 8 && text.size() != 6) return;
    // Alpha starts at 255 so that the six-digit form stays opaque: "ff8000" gives 255, 128, 0,
    // 255. The slot is written only after all digits have been read, so a bad digit near the end
    // can't leave a half-changed colour.
    uint8_t parts[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = hexDigit(text[i * 2]);
        int lo = hexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return;
        parts[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    slot.r = parts[0];
    slot.g = parts[1];
    slot.b = parts[2];
    slot.a = parts[3];
}

// Puts keys in time order whatever their order in the file. The sort is stable, so keys sharing a
// time, including those clamped to 0, keep their file order. lastTime depends on this having run.
template <typename Key>
void sortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Every element of a key array that is an object, its time clamped to be non-negative.
template <typename Fn>
void forEachKey(const JsonValue* array, Fn&& fn) {
    // Accepts null, so the result of member() can be passed straight in and an absent channel
    // simply yields no keys.
    if (!array || !array->IsArray()) return;
    for (const auto& key : array->GetArray()) {
        if (!key.IsObject()) continue;
        float time = std::max(0.0f, number(key, "time", 0.0f));
        fn(key, time);
    }
}

// Expects sorted keys, since it reads only the last one. An empty channel counts as 0 and so never
// lengthens an animation.
template <typename Key>
float lastTime(const std::vector<Key>& keys) {
    return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

// Stateless builder that fills the private fields of SkeletonData, which names it as a friend.
// Each read function takes the document and the partly built data, and relies on the stages before
// it being complete.
class SkeletonParser {
public:
    static std::unique_ptr<SkeletonData> run(const std::string& json, std::string& error) {
        rapidjson::Document doc;
        // The iterative mode keeps the parser from recursing, so deeply nested input doesn't use
        // up the call stack.
        doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
        if (doc.HasParseError()) {
            error = "not valid JSON (offset " + std::to_string(doc.GetErrorOffset()) + ")";
            return nullptr;
        }
        if (!doc.IsObject()) {
            error = "the root is not an object";
            return nullptr;
        }
        auto data = std::make_unique<SkeletonData>();
        if (const JsonValue* info = member(doc, "skeleton"); info && info->IsObject()) {
            data->width_ = std::max(0.0f, number(*info, "width", 0.0f));
            data->height_ = std::max(0.0f, number(*info, "height", 0.0f));
            data->fps_ = number(*info, "fps", 30.0f);
            // The default depends on width_, so the width must be read first: a width of 200
            // without "x" puts the left edge at -100.
            data->boxX_ = number(*info, "x", -data->width_ * 0.5f);
            data->boxY_ = number(*info, "y", 0.0f);
        }
        readBones(doc, *data);
        // Tested after reading, so a "bones" array whose entries were all dropped fails just like
        // a missing one.
        if (data->bones_.empty()) {
            error = "no bones";
            return nullptr;
        }
        readSlots(doc, *data);
        readAttachments(doc, *data);
        readAnimations(doc, *data);
        return data;
    }

private:
    static void readBones(const JsonValue& doc, SkeletonData& data) {
        const JsonValue* bones = member(doc, "bones");
        if (!bones || !bones->IsArray()) return;
        for (const auto& b : bones->GetArray()) {
            if (!b.IsObject()) continue;
            SkeletonBoneData bone;
            bone.name = string(b, "name");
            // The first bone with a given name wins; later duplicates are dropped whole. Refusing
            // empty names also lets an empty "parent" mean a root.
            if (bone.name.empty() || data.findBone(bone.name) >= 0) continue;
            std::string parent = string(b, "parent");
            if (!parent.empty()) {
                // The bone isn't registered yet, so it can't find itself, and a parent's index is
                // always lower than its child's. That rules out cycles and lets a single forward
                // walk visit parents first. Dropping an orphan also drops its descendants, because
                // their own lookups then fail.
                bone.parent = data.findBone(parent);
                if (bone.parent < 0) continue;  // parents come first; an orphan is dropped
            }
            bone.x = number(b, "x", 0.0f);
            bone.y = number(b, "y", 0.0f);
            bone.rotation = number(b, "rotation", 0.0f);
            bone.scaleX = number(b, "scaleX", 1.0f);
            bone.scaleY = number(b, "scaleY", 1.0f);
            bone.length = number(b, "length", 0.0f);
            // The size before push_back is the index this bone is about to get, so this line must
            // stay ahead of the push, which also moves the name away.
            data.boneIndex_[bone.name] = static_cast<int>(data.bones_.size());
            data.bones_.push_back(std::move(bone));
        }
    }

    static void readSlots(const JsonValue& doc, SkeletonData& data) {
        const JsonValue* slots = member(doc, "slots");
        if (!slots || !slots->IsArray()) return;
        for (const auto& s : slots->GetArray()) {
            if (!s.IsObject()) continue;
            SkeletonSlotData slot;
            slot.name = string(s, "name");
            slot.bone = data.findBone(string(s, "bone"));
            // A missing "bone" looks up the empty name, which no bone can have, so the slot is
            // skipped.
            if (slot.name.empty() || slot.bone < 0 || data.findSlot(slot.name) >= 0) continue;
            slot.attachment = string(s, "attachment");
            parseColor(string(s, "color"), slot);
            slot.additive = boolean(s, "additive", false);
            data.slotIndex_[slot.name] = static_cast<int>(data.slots_.size());
            data.slots_.push_back(std::move(slot));
        }
        // Gives each slot its own map, empty if it has no images, so that attachments_ and slots_
        // share indexes. readAttachments indexes by slot without a bounds check and relies on
        // this.
        data.attachments_.resize(data.slots_.size());
    }

    static void readAttachments(const JsonValue& doc, SkeletonData& data) {
        const JsonValue* all = member(doc, "attachments");
        if (!all || !all->IsObject()) return;
        for (const auto& perSlot : all->GetObject()) {
            int slot = data.findSlot(perSlot.name.GetString());
            if (slot < 0 || !perSlot.value.IsObject()) continue;
            for (const auto& image : perSlot.value.GetObject()) {
                if (!image.value.IsObject()) continue;
                SkeletonAttachmentData a;
                a.name = image.name.GetString();
                a.x = number(image.value, "x", 0.0f);
                a.y = number(image.value, "y", 0.0f);
                a.rotation = number(image.value, "rotation", 0.0f);
                a.scaleX = number(image.value, "scaleX", 1.0f);
                a.scaleY = number(image.value, "scaleY", 1.0f);
                // A repeated image name within a slot overwrites the earlier placement, unlike
                // bones and slots, where the first entry wins.
                data.attachments_[slot][a.name] = a;
            }
        }
    }

    static void readAnimations(const JsonValue& doc, SkeletonData& data) {
        const JsonValue* all = member(doc, "animations");
        if (!all || !all->IsObject()) return;
        for (const auto& entry : all->GetObject()) {
            if (!entry.value.IsObject()) continue;
            SkeletonAnimationData anim;
            anim.name = entry.name.GetString();
            readBoneTimelines(entry.value, data, anim);
            readSlotTimelines(entry.value, data, anim);
            // std::move is only a cast here; the name is still intact when it is used as the map
            // key, and the contents move afterwards. A later animation of the same name replaces
            // the earlier one. One without usable timelines is still stored, with duration 0.
            data.animations_[anim.name] = std::move(anim);
        }
    }

    // Builds one timeline for each known bone that has at least one key, and extends the
    // animation's duration as it goes. Missing values default to no change: 0 for offsets and
    // angles, which are added, and 1 for scale, which multiplies.
    static void readBoneTimelines(const JsonValue& animJson, const SkeletonData& data,
                                  SkeletonAnimationData& anim) {
        const JsonValue* bones = member(animJson, "bones");
        if (!bones || !bones->IsObject()) return;
        for (const auto& b : bones->GetObject()) {
            int bone = data.findBone(b.name.GetString());
            if (bone < 0 || !b.value.IsObject()) continue;
            SkeletonBoneTimeline t;
            t.bone = bone;
            forEachKey(member(b.value, "translate"), [&](const JsonValue& k, float time) {
                t.translate.push_back({time, number(k, "x", 0.0f), number(k, "y", 0.0f), curve(k)});
            });
            forEachKey(member(b.value, "rotate"), [&](const JsonValue& k, float time) {
                t.rotate.push_back({time, number(k, "angle", 0.0f), curve(k)});
            });
            forEachKey(member(b.value, "scale"), [&](const JsonValue& k, float time) {
                t.scale.push_back({time, number(k, "x", 1.0f), number(k, "y", 1.0f), curve(k)});
            });
            sortKeys(t.translate);
            sortKeys(t.rotate);
            sortKeys(t.scale);
            if (t.translate.empty() && t.rotate.empty() && t.scale.empty()) continue;
            // Takes the latest key over all channels and the bones before it: with translate
            // ending at 0.5, rotate at 1.2 and no scale keys, the duration becomes at least 1.2.
            anim.duration = std::max(
                {anim.duration, lastTime(t.translate), lastTime(t.rotate), lastTime(t.scale)});
            anim.bones.push_back(std::move(t));
        }
    }

    // Slot counterpart of readBoneTimelines. It continues from the duration the bones left, so a
    // slot key later than the last bone key lengthens the animation. Alpha is clamped, so 1.5 is
    // stored as 1; attachment keys have no curve.
    static void readSlotTimelines(const JsonValue& animJson, const SkeletonData& data,
                                  SkeletonAnimationData& anim) {
        const JsonValue* slots = member(animJson, "slots");
        if (!slots || !slots->IsObject()) return;
        for (const auto& s : slots->GetObject()) {
            int slot = data.findSlot(s.name.GetString());
            if (slot < 0 || !s.value.IsObject()) continue;
            SkeletonSlotTimeline t;
            t.slot = slot;
            forEachKey(member(s.value, "alpha"), [&](const JsonValue& k, float time) {
                t.alpha.push_back(
                    {time, std::clamp(number(k, "value", 1.0f), 0.0f, 1.0f), curve(k)});
            });
            forEachKey(member(s.value, "attachment"), [&](const JsonValue& k, float time) {
                // A null (or missing) name hides the slot from that key on.
                t.attachment.push_back({time, string(k, "name")});
            });
            sortKeys(t.alpha);
            sortKeys(t.attachment);
            if (t.alpha.empty() && t.attachment.empty()) continue;
            anim.duration = std::max({anim.duration, lastTime(t.alpha), lastTime(t.attachment)});
            anim.slots.push_back(std::move(t));
        }
    }
};

std::unique_ptr<SkeletonData> SkeletonData::parse(const std::string& json, std::string& error) {
    return SkeletonParser::run(json, error);
}

// Also used while parsing, when it sees only the bones accepted so far; readBones builds its
// parent rule on that.
int SkeletonData::findBone(const std::string& name) const {
    auto it = boneIndex_.find(name);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

const SkeletonAttachmentData* SkeletonData::findAttachment(int slot,
                                                           const std::string& name) const {
    // Lets callers pass the -1 of a failed findSlot directly and get nullptr back.
    if (slot < 0 || static_cast<size_t>(slot) >= attachments_.size()) return nullptr;
    auto it = attachments_[slot].find(name);
    return it == attachments_[slot].end() ? nullptr : &it->second;
}

// The pointer refers to an entry inside this object, so it must not outlive the SkeletonData.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

}  // namespace engine

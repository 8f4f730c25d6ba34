// Skeleton writer and builders. Index, in file order: JSON writing; part images and key
// helpers; creature styles and their part painters (body, head, limbs, eyes, mouth); the
// mascot rig and its five animations; writeSkeleton; the builders (mascots, lottery
// mascot, walkers, staged blocker, gift); pose rendering for the contact sheets.
#include "tools/artgen/Skeleton.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Math.h"
#include "tools/artgen/Items.h"
#include "tools/artgen/Names.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void num(Writer& w, const char* key, double v) {
    w.Key(key);
    if (v == std::floor(v) && std::fabs(v) < 1e9)
        w.Int(static_cast<int>(v));
    else
        w.Double(std::round(v * 1000) / 1000);
}

void str(Writer& w, const char* key, const std::string& v) {
    w.Key(key);
    w.String(v.c_str());
}

// Writes one animation track as an array of key objects. An empty track writes nothing, not even
// its name. Pass null for b when the track has one value, as rotation does. The curve is left out
// when linear, so a reader must take a missing curve as linear: k(0.5, 3) in a rotate track gives
// time 0.5, angle 3, curve smooth.
void keys(Writer& w, const char* name, const std::vector<SkKey>& ks, const char* a, const char* b) {
    if (ks.empty()) return;
    w.Key(name);
    w.StartArray();
    for (const SkKey& k : ks) {
        w.StartObject();
        num(w, "time", k.time);
        num(w, a, k.a);
        if (b) num(w, b, k.b);
        if (k.curve != "linear") str(w, "curve", k.curve);
        w.EndObject();
    }
    w.EndArray();
}

// Serialises in a fixed sequence: box, bones, slots, attachments, animations. Bones and slots are
// arrays because their order carries meaning: parents come before children, and slots are painted
// from back to front.
std::string toJson(const Skeleton& sk) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("skeleton");
    w.StartObject();
    num(w, "width", sk.width);
    num(w, "height", sk.height);
    num(w, "fps", sk.fps);
    // The box's bottom-left corner relative to the origin, which is the box's bottom centre.
    num(w, "x", -sk.width / 2.0);
    num(w, "y", 0);
    w.EndObject();
    w.Key("bones");
    w.StartArray();
    for (const SkBone& b : sk.bones) {
        w.StartObject();
        str(w, "name", b.name);
        // A bone without a parent is written with its name alone, so an offset or scale set on it
        // doesn't reach the JSON. This is why standOnOrigin moves the root's children and not the
        // root.
        if (!b.parent.empty()) {
            str(w, "parent", b.parent);
            num(w, "x", b.x);
            num(w, "y", b.y);
            num(w, "rotation", b.rotation);
            num(w, "scaleX", b.scaleX);
            num(w, "scaleY", b.scaleY);
            num(w, "length", b.length);
        }
        w.EndObject();
    }
    w.EndArray();
    w.Key("slots");
    w.StartArray();
    for (const SkSlot& s : sk.slots) {
        w.StartObject();
        str(w, "name", s.name);
        str(w, "bone", s.bone);
        w.Key("attachment");
        // Null marks a slot that shows nothing until an animation gives it an image, like the
        // cracks of the staged blocker.
        if (s.attachment.empty())
            w.Null();
        else
            w.String(s.attachment.c_str());
        str(w, "color", s.color);
        w.Key("additive");
        w.Bool(s.additive);
        w.EndObject();
    }
    w.EndArray();
    w.Key("attachments");
    w.StartObject();
    // Attachments are regrouped under their slot by a scan of the whole list for each slot. A slot
    // without any still gets an empty object, and an attachment naming an unknown slot is not
    // written.
    for (const SkSlot& s : sk.slots) {
        w.Key(s.name.c_str());
        w.StartObject();
        for (const SkAttachment& a : sk.attachments) {
            if (a.slot != s.name) continue;
            // The image name is the key, so one image can hang in two slots with its own placement
            // in each, as leg.png does.
            w.Key(a.image.c_str());
            w.StartObject();
            num(w, "x", a.x);
            num(w, "y", a.y);
            num(w, "rotation", a.rotation);
            num(w, "scaleX", a.scaleX);
            num(w, "scaleY", a.scaleY);
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    w.Key("animations");
    w.StartObject();
    for (const auto& [name, anim] : sk.animations) {
        w.Key(name.c_str());
        w.StartObject();
        // Sections without tracks are omitted, so a reader has to accept an animation that lacks
        // bones or slots.
        if (!anim.bones.empty()) {
            w.Key("bones");
            w.StartObject();
            for (const auto& [bone, ba] : anim.bones) {
                w.Key(bone.c_str());
                w.StartObject();
                keys(w, "translate", ba.translate, "x", "y");
                keys(w, "rotate", ba.rotate, "angle", nullptr);
                keys(w, "scale", ba.scale, "x", "y");
                w.EndObject();
            }
            w.EndObject();
        }
        if (!anim.slots.empty()) {
            w.Key("slots");
            w.StartObject();
            for (const auto& [slot, sa] : anim.slots) {
                w.Key(slot.c_str());
                w.StartObject();
                if (!sa.alpha.empty()) {
                    w.Key("alpha");
                    w.StartArray();
                    for (const SkAlphaKey& k : sa.alpha) {
                        w.StartObject();
                        num(w, "time", k.time);
                        num(w, "value", k.value);
                        w.EndObject();
                    }
                    w.EndArray();
                }
                if (!sa.attachment.empty()) {
                    w.Key("attachment");
                    w.StartArray();
                    for (const SkAttachKey& k : sa.attachment) {
                        w.StartObject();
                        num(w, "time", k.time);
                        w.Key("name");
                        // An empty name is written as null, the same form the slots use, and hides
                        // the slot from that key on.
                        if (k.name.empty())
                            w.Null();
                        else
                            w.String(k.name.c_str());
                        w.EndObject();
                    }
                    w.EndArray();
                }
                w.EndObject();
            }
            w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

// Paints a part at its full size and records that size as the source size, so image and source
// dimensions agree before the atlas step.
Frame part(const std::string& name, int w, int h, const Painter& p) {
    Frame f;
    f.name = name;
    f.image = paintImage(w, h, p);
    f.sourceW = w;
    f.sourceH = h;
    return f;
}

// The builders draw around the box's centre; the format's origin is the box's bottom
// centre, so the bones hanging from the root are lifted by half the box.
Skeleton standOnOrigin(Skeleton sk) {
    // Only direct children of the root are lifted, since deeper bones inherit the shift. In the
    // 600 high mascot box the hip goes from -118 to -118 + 300 = 182. Apply it once per skeleton,
    // as a second pass would lift the figure again.
    for (SkBone& b : sk.bones)
        if (b.parent == "root") b.y += sk.height / 2.0;
    return sk;
}

// Animation building helpers.
SkKey k(double t, double a, double b = 0, const char* curve = "smooth") {
    // The second value defaults to 0, which suits rotation. Scale keys must give both values,
    // because k(0, 1) would flatten the bone's height to nothing.
    return {t, a, b, curve};
}

// Creates the bone's entry on first use and replaces its whole rotation track, so a second call
// doesn't append keys. The other tracks of the same bone stay as they are, which lets rot, mov and
// scl be combined in any order.
void rot(SkAnimation& an, const std::string& bone, std::vector<SkKey> ks) {
    an.bones[bone].rotate = std::move(ks);
}
void mov(SkAnimation& an, const std::string& bone, std::vector<SkKey> ks) {
    an.bones[bone].translate = std::move(ks);
}
void scl(SkAnimation& an, const std::string& bone, std::vector<SkKey> ks) {
    an.bones[bone].scale = std::move(ks);
}
// These keys switch images and do not blend; a name must match an attachment of the same slot and
// a part, or renderPose draws nothing for it.
void att(SkAnimation& an, const std::string& slot, std::vector<SkAttachKey> ks) {
    an.slots[slot].attachment = std::move(ks);
}
// The values multiply the alpha of the slot's own colour in renderPose, so 1 means the slot's
// normal strength.
void alpha(SkAnimation& an, const std::string& slot, std::vector<SkAlphaKey> ks) {
    an.slots[slot].alpha = std::move(ks);
}

// Looks of the creatures that share the mascot rig.
struct Style {
    // suit fills the torso and limbs, suitDark the boots, belt and dark trim, skin the face or
    // belly, and accent small details such as the chest star or the antenna ball.
    Rgba suit, suitDark, skin, accent;
    // The head type steers more than the head: the body, limb, eye and mouth painters branch on it
    // too. A new value needs a look at each of them.
    enum Head { Helmet, Box, Alien, Ape, Cat, Octopus } head = Helmet;
    // Also used for the rim of open eyes and the line of closed ones.
    Rgba pupil = hex(0x1a1030);
};

// Names are matched exactly, including case. Any other name falls through to colours computed from
// its characters, so an unknown creature still gets a complete style.
Style styleOf(const std::string& name) {
    if (name == "astronaut")
        return {hex(0xeef2ff), hex(0x9aa4c8), hex(0xffd2b0), hex(0x2f8cff), Style::Helmet};
    if (name == "robot")
        return {hex(0x8fa8c8), hex(0x4a5a7a), hex(0x9fe8ff),
                hex(0xffb13a), Style::Box,    hex(0x0a4a6a)};
    if (name == "alien")
        return {hex(0x6a5bd8), hex(0x3a2f8a), hex(0x7be05a), hex(0xffd84a), Style::Alien};
    if (name == "gorilla")
        return {hex(0x5a5566), hex(0x2e2a38), hex(0xc8a890), hex(0x35c4e0), Style::Ape};
    if (name == "cat")
        return {hex(0xff9a3a), hex(0xc05a10), hex(0xffe0c0), hex(0x35d07f), Style::Cat};
    if (name == "vokra")
        return {hex(0xc65bd6), hex(0x7a2a8a), hex(0xe88af0), hex(0xffd84a), Style::Octopus};
    // A creature named by a new level: colours derived from its name.
    uint32_t h = 2166136261u;
    // Mixes each character into a 32-bit value that wraps on overflow by design. The cast to
    // unsigned char gives characters above 127 the same result whether char is signed or not.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Each channel takes one byte of the hash and maps it to 0.3 up to 255 / 400 + 0.3 = 0.9375,
    // so the suit is never near black and leaves room for the lighter and darker variants.
    Rgba c{0.3 + (h & 0xff) / 400.0, 0.3 + ((h >> 8) & 0xff) / 400.0,
           0.3 + ((h >> 16) & 0xff) / 400.0, 1};
    return {c, darker(c, 0.4), lighter(c, 0.4), hex(0xffd84a), Style::Alien};
}

// Paints the torso in layers, with the chest detail over the body and the belt last. The octopus
// takes an early exit with a plain oval and has neither detail nor belt.
void paintBody(cairo_t* cr, const Style& s, double w, double h) {
    double cx = w / 2;
    if (s.head == Style::Octopus) {
        cairo_save(cr);
        cairo_translate(cr, cx, h * 0.5);
        cairo_scale(cr, 1, 0.85);
        cairo_arc(cr, 0, 0, w * 0.42, 0, 2 * engine::kPi);
        // The path keeps its squashed shape after the restore, while the fill and outline that
        // follow work in unscaled pixels. The other ovals of the painters use the same order;
        // restoring after the stroke would give an outline of uneven width.
        cairo_restore(cr);
        glossyFill(cr, cx, h * 0.5, w * 0.42, s.suit, 6);
        return;
    }
    roundedRect(cr, w * 0.12, h * 0.05, w * 0.76, h * 0.88, w * 0.3);
    glossyFill(cr, cx, h * 0.5, w * 0.45, s.suit, 6);
    // Helmet and box heads share a control panel with three lights at 0.38, 0.5 and 0.62 of the
    // width; the middle one is red.
    if (s.head == Style::Helmet || s.head == Style::Box) {
        roundedRect(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.3, 16);
        glossyFill(cr, cx, h * 0.45, w * 0.2, s.head == Style::Box ? hex(0x2a3a5a) : s.accent, 4);
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, w * (0.38 + 0.12 * i), h * 0.45, 8, 0, 2 * engine::kPi);
            setColor(cr, i == 1 ? hex(0xff4a5a) : hex(0x9dff6a));
            cairo_fill(cr);
        }
    } else if (s.head == Style::Ape || s.head == Style::Cat) {
        cairo_save(cr);
        cairo_translate(cr, cx, h * 0.55);
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, w * 0.24, 0, 2 * engine::kPi);
        cairo_restore(cr);
        setColor(cr, withAlpha(s.skin, 0.9));
        cairo_fill(cr);
        // Three pairs of stripes, at 0.3, 0.48 and 0.66 of the height. The x values mirror each
        // other around the middle: 0.14 with 0.86, 0.28 with 0.72.
        if (s.head == Style::Cat)
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, w * 0.14, h * (0.3 + 0.18 * i));
                cairo_line_to(cr, w * 0.28, h * (0.34 + 0.18 * i));
                cairo_move_to(cr, w * 0.86, h * (0.3 + 0.18 * i));
                cairo_line_to(cr, w * 0.72, h * (0.34 + 0.18 * i));
                strokeKeep(cr, 10, s.suitDark);
                // strokeKeep leaves the path in place, so it is cleared before the next pair would
                // be stroked on top of it.
                cairo_new_path(cr);
            }
    } else {
        // Reached by the alien look, which includes the creatures with computed colours.
        starPath(cr, cx, h * 0.45, w * 0.14, w * 0.06, 5);
        setColor(cr, s.accent);
        cairo_fill(cr);
    }
    // Belt.
    cairo_rectangle(cr, w * 0.12, h * 0.78, w * 0.76, h * 0.08);
    setColor(cr, withAlpha(s.suitDark, 0.9));
    cairo_fill(cr);
}

// Paints the head without eyes and mouth, which are separate parts so that animations can swap
// them. The centre sits below the middle to leave room for ears and antennas: in the 300 pixel
// image r is 120 and cy 165, so the box head's antenna ball is centred at 165 - 150 = 15.
void paintHead(cairo_t* cr, const Style& s, double w, double h) {
    double cx = w / 2, cy = h * 0.55, r = std::min(w, h) * 0.4;
    switch (s.head) {
        case Style::Helmet:
            cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
            glossyFill(cr, cx, cy, r, s.suit, 6);
            cairo_save(cr);
            cairo_translate(cr, cx, cy + r * 0.08);
            cairo_scale(cr, 1.0, 0.82);
            cairo_arc(cr, 0, 0, r * 0.78, 0, 2 * engine::kPi);
            cairo_restore(cr);
            // The visor oval is filled with the skin colour as the face; fillRadial keeps the
            // path, so the same oval can be stroked as the rim.
            fillRadial(cr, cx, cy, r, s.skin, darker(s.skin, 0.15));
            strokeKeep(cr, 8, hex(0x2f3a6a));
            cairo_new_path(cr);
            // With y pointing down, the angles from pi to 1.5 pi cover the upper left quarter,
            // where the glint on the visor belongs.
            cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.22, engine::kPi, 1.5 * engine::kPi);
            strokeKeep(cr, 10, hex(0xffffff, 0.85));
            cairo_new_path(cr);
            cairo_move_to(cr, cx + r * 0.7, cy - r * 0.7);
            cairo_line_to(cr, cx + r * 0.9, cy - r * 1.05);
            strokeKeep(cr, 6, s.suitDark);
            cairo_new_path(cr);
            glow(cr, cx + r * 0.9, cy - r * 1.05, 16, hex(0xff4a5a));
            break;
        case Style::Box:
            roundedRect(cr, cx - r, cy - r * 0.85, 2 * r, 1.8 * r, r * 0.3);
            glossyFill(cr, cx, cy, r, s.suit, 6);
            // The dark screen is the background for the eyes and mouth slots, which is why the box
            // style gives those light colours.
            roundedRect(cr, cx - r * 0.75, cy - r * 0.55, 1.5 * r, 1.2 * r, r * 0.2);
            fillVertical(cr, cy - r * 0.55, cy + r * 0.65, hex(0x1a3050), hex(0x0a1a30));
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - r * 0.85);
            cairo_line_to(cr, cx, cy - r * 1.25);
            strokeKeep(cr, 7, s.suitDark);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy - r * 1.25, 14, 0, 2 * engine::kPi);
            glossyFill(cr, cx, cy - r * 1.25, 14, s.accent, 3);
            for (int sd = -1; sd <= 1; sd += 2) {
                roundedRect(cr, cx + sd * r * 1.0 - 12, cy - 30, 24, 60, 8);
                glossyFill(cr, cx + sd * r, cy, 20, s.suitDark, 3);
            }
            break;
        case Style::Alien:
        case Style::Octopus:
            // The head test in the loop condition skips the antennas for the octopus. They are
            // drawn before the head so that it covers their lower ends.
            for (int sd = -1; sd <= 1 && s.head == Style::Alien; sd += 2) {
                cairo_move_to(cr, cx + sd * r * 0.3, cy - r * 0.8);
                cairo_line_to(cr, cx + sd * r * 0.6, cy - r * 1.3);
                strokeKeep(cr, 8, darker(s.skin, 0.4));
                cairo_new_path(cr);
                cairo_arc(cr, cx + sd * r * 0.6, cy - r * 1.3, 16, 0, 2 * engine::kPi);
                glossyFill(cr, cx + sd * r * 0.6, cy - r * 1.3, 16, s.accent, 3);
            }
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 1.1, 0.95);
            cairo_arc(cr, 0, 0, r, 0, 2 * engine::kPi);
            cairo_restore(cr);
            // The octopus head uses the suit colour to match its body, while the alien shows its
            // skin.
            glossyFill(cr, cx, cy, r, s.head == Style::Octopus ? s.suit : s.skin, 6);
            break;
        case Style::Ape:
        case Style::Cat:
            // Ears come before the skull, whose fill hides their inner part and makes them look
            // attached behind it.
            if (s.head == Style::Cat) {
                for (int sd = -1; sd <= 1; sd += 2) {
                    cairo_move_to(cr, cx + sd * r * 0.9, cy - r * 0.2);
                    cairo_line_to(cr, cx + sd * r * 0.75, cy - r * 1.15);
                    cairo_line_to(cr, cx + sd * r * 0.2, cy - r * 0.8);
                    cairo_close_path(cr);
                    glossyFill(cr, cx + sd * r * 0.6, cy - r * 0.7, r * 0.4, s.suit, 5);
                }
            } else {
                for (int sd = -1; sd <= 1; sd += 2) {
                    cairo_arc(cr, cx + sd * r * 0.95, cy, r * 0.25, 0, 2 * engine::kPi);
                    glossyFill(cr, cx + sd * r * 0.95, cy, r * 0.25, s.suitDark, 4);
                }
            }
            cairo_arc(cr, cx, cy, r, 0, 2 * engine::kPi);
            glossyFill(cr, cx, cy, r, s.suit, 6);
            // The muzzle oval is 0.6 r by 0.375 r in half-axes and sits below the centre, with the
            // nose near its top.
            cairo_save(cr);
            cairo_translate(cr, cx, cy + r * 0.3);
            cairo_scale(cr, 1.2, 0.75);
            cairo_arc(cr, 0, 0, r * 0.5, 0, 2 * engine::kPi);
            cairo_restore(cr);
            setColor(cr, s.skin);
            cairo_fill(cr);
            cairo_arc(cr, cx, cy + r * 0.12, r * 0.1, 0, 2 * engine::kPi);
            setColor(cr, hex(0x2a1a20));
            cairo_fill(cr);
            break;
    }
}

// Paints a limb hanging down from the top edge, because the joint it turns on lies near the top of
// the image. The same picture serves the left and the right side.
void paintLimb(cairo_t* cr, const Style& s, double w, double h, bool leg) {
    double cx = w / 2;
    if (s.head == Style::Octopus) {  // a tentacle, curled at the end
        cairo_move_to(cr, cx, 8);
        cairo_curve_to(cr, cx + w * 0.2, h * 0.4, cx - w * 0.3, h * 0.7, cx, h - 20);
        // Two strokes of one path make an outlined tentacle: at a width of 80 they are 33.6 and
        // 25.6 wide, which leaves a dark border of 4 pixels on each side. The darker one has to
        // come first.
        strokeKeep(cr, w * 0.42, darker(s.suit, 0.5));
        strokeKeep(cr, w * 0.32, s.suit);
        cairo_new_path(cr);
        return;
    }
    roundedRect(cr, w * 0.22, 4, w * 0.56, h * 0.8, w * 0.28);
    glossyFill(cr, cx, h * 0.4, w * 0.4, s.suit, 5);
    // Glove or boot.
    if (leg) {
        roundedRect(cr, w * 0.08, h * 0.72, w * 0.84, h * 0.26, w * 0.2);
        glossyFill(cr, cx, h * 0.85, w * 0.45, s.suitDark, 5);
    } else {
        cairo_arc(cr, cx, h * 0.84, w * 0.3, 0, 2 * engine::kPi);
        // The hand is a glove in the accent colour for the helmet look and bare skin for the
        // others that get here.
        glossyFill(cr, cx, h * 0.84, w * 0.3, s.head == Style::Helmet ? s.accent : s.skin, 5);
    }
}

// Draws both eyes in one image, so one attachment change blinks them together. The open and closed
// versions use the same size and eye centres; at 180 by 80 those are x = 46.8 and 133.2.
void paintEyes(cairo_t* cr, const Style& s, double w, double h, bool open) {
    double r = h * 0.36;
    for (int sd = -1; sd <= 1; sd += 2) {
        double ex = w / 2 + sd * w * 0.24, ey = h / 2;
        if (!open) {
            // With y pointing down this range is the lower part of the circle, so the closed lid
            // is a line sagging in the middle.
            cairo_arc(cr, ex, ey - r * 0.3, r * 0.8, 0.15 * engine::kPi, 0.85 * engine::kPi);
            strokeKeep(cr, 9, s.pupil);
            cairo_new_path(cr);
            continue;
        }
        bool big = s.head == Style::Alien || s.head == Style::Octopus;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, big ? 0.9 : 0.8, 1.0);
        cairo_arc(cr, 0, 0, r, 0, 2 * engine::kPi);
        cairo_restore(cr);
        // Box eyes are lamps: a glow with a bright disc, and no pupil or highlight.
        if (s.head == Style::Box) {
            glow(cr, ex, ey, r * 1.3, hex(0x6ae8ff, 0.7));
            cairo_arc(cr, ex, ey, r * 0.7, 0, 2 * engine::kPi);
            setColor(cr, hex(0xcffaff));
            cairo_fill(cr);
            continue;
        }
        setColor(cr, big ? hex(0x101020) : hex(0xffffff));
        // The fill keeps the path because the rim is stroked along the same oval.
        cairo_fill_preserve(cr);
        strokeKeep(cr, 5, s.pupil);
        cairo_new_path(cr);
        if (!big) {
            // The pupil is shifted in the same direction in both eyes, so they look to one side
            // together and don't cross.
            cairo_arc(cr, ex + r * 0.12, ey + r * 0.05, r * 0.5, 0, 2 * engine::kPi);
            setColor(cr, s.pupil);
            cairo_fill(cr);
        }
        cairo_arc(cr, ex + r * 0.25, ey - r * 0.25, r * 0.2, 0, 2 * engine::kPi);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
}

// mood 0 is the smile, 1 the open mouth, and any other value the sad one. The numbers must stay in
// step with the list of names in rig.
void paintMouth(cairo_t* cr, const Style& s, double w, double h, int mood) {
    double cx = w / 2, cy = h / 2;
    // Box heads need light ink, since the mouth lies on their dark screen.
    Rgba ink = s.head == Style::Box ? hex(0x9fe8ff) : hex(0x3a1020);
    if (mood == 0) {  // smile
        cairo_arc(cr, cx, cy - h * 0.25, w * 0.3, 0.2 * engine::kPi, 0.8 * engine::kPi);
        strokeKeep(cr, 9, ink);
        cairo_new_path(cr);
    } else if (mood == 1) {  // open: cheering or yawning
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 1.0, 0.8);
        cairo_arc(cr, 0, 0, h * 0.42, 0, 2 * engine::kPi);
        cairo_restore(cr);
        setColor(cr, ink);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + h * 0.18, h * 0.18, 0, 2 * engine::kPi);
        setColor(cr, hex(0xff6a8a));
        cairo_fill(cr);
    } else {  // sad
        // The upper part of a circle, where the smile uses the lower part, so the corners point
        // down.
        cairo_arc(cr, cx, cy + h * 0.35, w * 0.25, 1.2 * engine::kPi, 1.8 * engine::kPi);
        strokeKeep(cr, 9, ink);
        cairo_new_path(cr);
    }
}

// The mascot rig: root at the box centre, hips below it, body, head, two arms, two legs,
// eyes and mouth on the head.
Skeleton rig(const std::string& name, const Style& s) {
    // Builds bones, slots, attachments and images but no animations. Offsets have y pointing up
    // and are relative to the parent bone, unlike the painters, where y points down.
    Skeleton sk;
    sk.width = 440;
    sk.height = 600;
    // A parent must stand before its children, since renderPose resolves the list in one pass. The
    // offsets add up along the chain: the head joint is at -118 + 0 + 175 = 57 above the box
    // centre, which standOnOrigin later turns into 357 above the floor.
    sk.bones = {{"root", ""},
                {"hip", "root", 0, -118},
                {"body", "hip", 0, 0, 0, 1, 1, 200},
                {"head", "body", 0, 175, 0, 1, 1, 150},
                {"arm_l", "body", -110, 140, 0, 1, 1, 130},
                {"arm_r", "body", 110, 140, 0, 1, 1, 130},
                {"leg_l", "hip", -52, -10, 0, 1, 1, 140},
                {"leg_r", "hip", 52, -10, 0, 1, 1, 140}};
    // This is the paint order, back to front. The left arm is behind the body, while the right arm
    // comes last so that it can pass in front of the face when it scratches the head.
    sk.slots = {{"leg_l", "leg_l", "leg.png"},        {"leg_r", "leg_r", "leg.png"},
                {"arm_l", "arm_l", "arm.png"},        {"body", "body", "body.png"},
                {"head", "head", "head.png"},         {"eyes", "head", "eyes_open.png"},
                {"mouth", "head", "mouth_smile.png"}, {"arm_r", "arm_r", "arm.png"}};
    // The negative offsets of the limbs put the joint near the image's top edge: an arm 150 high
    // centred at -62 reaches 13 above its joint. All eye variants share one offset, and so do the
    // mouths, so a swap doesn't shift the face.
    sk.attachments = {{"leg_l", "leg.png", 0, -70},        {"leg_r", "leg.png", 0, -70},
                      {"arm_l", "arm.png", 0, -62},        {"arm_r", "arm.png", 0, -62},
                      {"body", "body.png", 0, 80},         {"head", "head.png", 0, 70},
                      {"eyes", "eyes_open.png", 0, 90},    {"eyes", "eyes_closed.png", 0, 90},
                      {"mouth", "mouth_smile.png", 0, 30}, {"mouth", "mouth_open.png", 0, 30},
                      {"mouth", "mouth_sad.png", 0, 30}};
    sk.parts.push_back(part("body.png", 250, 250,
                            [s](cairo_t* cr, double w, double h) { paintBody(cr, s, w, h); }));
    sk.parts.push_back(part("head.png", 300, 300,
                            [s](cairo_t* cr, double w, double h) { paintHead(cr, s, w, h); }));
    // The style is captured by value, and one arm image is stored for two slots; the leg is shared
    // the same way.
    sk.parts.push_back(part("arm.png", 80, 150, [s](cairo_t* cr, double w, double h) {
        paintLimb(cr, s, w, h, false);
    }));
    sk.parts.push_back(part("leg.png", 96, 150, [s](cairo_t* cr, double w, double h) {
        paintLimb(cr, s, w, h, true);
    }));
    sk.parts.push_back(part("eyes_open.png", 180, 80, [s](cairo_t* cr, double w, double h) {
        paintEyes(cr, s, w, h, true);
    }));
    sk.parts.push_back(part("eyes_closed.png", 180, 80, [s](cairo_t* cr, double w, double h) {
        paintEyes(cr, s, w, h, false);
    }));
    for (int mood = 0; mood < 3; ++mood) {
        // The position in this list is the mood passed to paintMouth.
        const char* names[3] = {"mouth_smile.png", "mouth_open.png", "mouth_sad.png"};
        sk.parts.push_back(part(names[mood], 100, 60, [s, mood](cairo_t* cr, double w, double h) {
            paintMouth(cr, s, w, h, mood);
        }));
    }
    (void)name;
    return sk;
}

// Adds its clips by the bone and slot names of rig, so a rename there must be repeated here. The
// bone tracks start and end on the same value, which lets a clip repeat without a jump. Each clip
// sets both eyes and mouth at time 0, so no face is carried over from the clip before it.
void mascotAnimations(Skeleton& sk) {
    // idle: breathing bob, small head sway, a blink.
    SkAnimation idle;
    mov(idle, "hip", {k(0, 0, 0), k(1, 0, 8), k(2, 0, 0)});
    rot(idle, "head", {k(0, 0), k(0.5, 3), k(1.5, -3), k(2, 0)});
    rot(idle, "arm_l", {k(0, -4), k(1, 2), k(2, -4)});
    rot(idle, "arm_r", {k(0, 4), k(1, -2), k(2, 4)});
    // The lids are shut from 1.6 to 1.75, a blink of 0.15 seconds.
    att(idle, "eyes", {{0, "eyes_open.png"}, {1.6, "eyes_closed.png"}, {1.75, "eyes_open.png"}});
    att(idle, "mouth", {{0, "mouth_smile.png"}});
    sk.animations["idle"] = idle;
    // bored: droops, scratches its head and yawns.
    SkAnimation bored;
    // The arm is up by 0.8 and rocks between 140 and 155 degrees until 2.2. The yawn lies inside
    // that span: mouth open and eyes shut from 1.0 to 2.2.
    mov(bored, "hip", {k(0, 0, 0), k(1.5, 0, -6), k(3, 0, 0)});
    rot(bored, "head", {k(0, 0), k(0.6, -10), k(2.4, -10), k(3, 0)});
    rot(bored, "arm_r",
        {k(0, 0), k(0.8, 150), k(1.1, 140), k(1.4, 155), k(1.7, 140), k(2.2, 150), k(3, 0)});
    scl(bored, "body", {k(0, 1, 1), k(1.5, 1.03, 0.97), k(3, 1, 1)});
    att(bored, "mouth",
        {{0, "mouth_smile.png"}, {1.0, "mouth_open.png"}, {2.2, "mouth_smile.png"}});
    att(bored, "eyes", {{0, "eyes_open.png"}, {1.0, "eyes_closed.png"}, {2.2, "eyes_open.png"}});
    sk.animations["bored"] = bored;
    // happy: a jump with both arms up.
    SkAnimation happy;
    // Dips by 14 first, peaks at 0.45 and is down again at 0.8. The body scale below follows these
    // times: wide and low in the crouch, tall at the peak, and squashed once more at 0.85 after
    // landing.
    mov(happy, "hip", {k(0, 0, 0), k(0.15, 0, -14), k(0.45, 0, 70), k(0.8, 0, 0), k(1, 0, 0)});
    scl(happy, "body",
        {k(0, 1, 1), k(0.15, 1.08, 0.92), k(0.45, 0.96, 1.05), k(0.85, 1.06, 0.94), k(1, 1, 1)});
    // Positive angles turn counterclockwise, so the right arm swings outward and up with 150 and
    // the left one needs the negative value.
    rot(happy, "arm_l", {k(0, 0), k(0.3, -150), k(0.7, -140), k(1, 0)});
    rot(happy, "arm_r", {k(0, 0), k(0.3, 150), k(0.7, 140), k(1, 0)});
    rot(happy, "leg_l", {k(0, 0), k(0.45, -14), k(0.8, 0)});
    rot(happy, "leg_r", {k(0, 0), k(0.45, 14), k(0.8, 0)});
    att(happy, "mouth", {{0, "mouth_open.png"}, {0.9, "mouth_smile.png"}});
    att(happy, "eyes", {{0, "eyes_open.png"}});
    sk.animations["happy"] = happy;
    // win: jumps and waves, turning from side to side.
    SkAnimation win;
    // Two jumps with peaks at 0.3 and 0.9; the body leans 8 degrees one way in the first and the
    // other way in the second. The arms are already raised at time 0.
    mov(win, "hip", {k(0, 0, 0), k(0.3, 0, 60), k(0.6, 0, 0), k(0.9, 0, 60), k(1.2, 0, 0)});
    rot(win, "body", {k(0, 0), k(0.3, 8), k(0.6, 0), k(0.9, -8), k(1.2, 0)});
    rot(win, "arm_l", {k(0, -150), k(0.3, -120), k(0.6, -160), k(0.9, -120), k(1.2, -150)});
    rot(win, "arm_r", {k(0, 150), k(0.3, 160), k(0.6, 120), k(0.9, 160), k(1.2, 150)});
    att(win, "mouth", {{0, "mouth_open.png"}});
    att(win, "eyes", {{0, "eyes_open.png"}});
    sk.animations["win"] = win;
    // lose: slumps, head down, sighs.
    SkAnimation lose;
    // Starts 16 below the rest height and never returns to it, so the figure stays slumped when
    // the clip repeats.
    mov(lose, "hip", {k(0, 0, -16), k(1, 0, -22), k(2, 0, -16)});
    rot(lose, "head", {k(0, -14), k(1, -20), k(2, -14)});
    rot(lose, "body", {k(0, 3), k(1, 5), k(2, 3)});
    rot(lose, "arm_l", {k(0, 10), k(1, 6), k(2, 10)});
    rot(lose, "arm_r", {k(0, -10), k(1, -6), k(2, -10)});
    att(lose, "mouth", {{0, "mouth_sad.png"}});
    att(lose, "eyes", {{0, "eyes_open.png"}, {0.9, "eyes_closed.png"}, {1.3, "eyes_open.png"}});
    sk.animations["lose"] = lose;
}

}  // namespace

// Writes <base>.json and then the part atlas. If the JSON file can't be opened, it returns before
// the atlas is touched; after a short write the atlas is still written, but the result is false.
bool writeSkeleton(const std::string& outDir, const std::string& base, const Skeleton& sk,
                   AtlasStats& stats) {
    std::string json = toJson(sk);
    fs::path jsonPath = fs::path(outDir) / (base + ".json");
    ensureParentDir(jsonPath.string());
    FILE* f = std::fopen(jsonPath.string().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // fclose stands on the left of the && so that the file is closed even when the write failed.
    ok = (std::fclose(f) == 0) && ok;
    // The part atlas: a sprite atlas whose file name ends in ".atlas", texture <base>.png.
    ok = writeAtlas(outDir, base + ".atlas", sk.parts, stats) && ok;
    return ok;
}

// The clips can be added before the lift because their translations are offsets from the setup
// pose, not positions.
Skeleton mascotSkeleton(const std::string& name) {
    Skeleton sk = rig(name, styleOf(name));
    mascotAnimations(sk);
    return standOnOrigin(std::move(sk));
}

// Keeps the five ordinary mascot clips and adds a sixth, named animation.
Skeleton lotteryMascotSkeleton() {
    Skeleton sk = rig("vokra", styleOf("vokra"));
    mascotAnimations(sk);
    // animation: the wheel turns, the mascot cheers and spins its arms.
    SkAnimation cheer;
    mov(cheer, "hip",
        {k(0, 0, 0), k(0.25, 0, -12), k(0.6, 0, 80), k(1.0, 0, 0), k(1.3, 0, 40), k(1.6, 0, 0)});
    // Linear keys at an even spacing of 180 degrees per 0.4 seconds keep the spin at a constant
    // speed. Angles are blended as plain numbers, so -720 means two full turns and ends in the
    // pose it started from. The right arm turns the opposite way.
    rot(cheer, "arm_l",
        {k(0, 0, 0, "linear"), k(0.4, -180, 0, "linear"), k(0.8, -360, 0, "linear"),
         k(1.2, -540, 0, "linear"), k(1.6, -720, 0, "smooth")});
    rot(cheer, "arm_r",
        {k(0, 0, 0, "linear"), k(0.4, 180, 0, "linear"), k(0.8, 360, 0, "linear"),
         k(1.2, 540, 0, "linear"), k(1.6, 720, 0, "smooth")});
    rot(cheer, "body", {k(0, 0), k(0.6, 10), k(1.0, -10), k(1.6, 0)});
    att(cheer, "mouth", {{0, "mouth_open.png"}, {1.5, "mouth_smile.png"}});
    sk.animations["animation"] = cheer;
    return standOnOrigin(std::move(sk));
}

// Makes one of two figures: kind 51 hovers on a flame, the other kinds walk on two feet. The foot
// bones exist in both, but kind 51 has no slots on them. Both call their clip animation.
Skeleton walkerSkeleton(int kind) {
    Skeleton sk;
    sk.width = 168;
    sk.height = 168;
    sk.bones = {{"root", ""},
                {"body", "root", 0, 0},
                {"foot_l", "root", -27, -52},
                {"foot_r", "root", 27, -52}};
    sk.parts.push_back(part("body.png", 168, 168, [kind](cairo_t* cr, double w, double h) {
        drawWalkerBody(cr, kind, w / 2, h / 2, 168);
    }));
    SkAnimation walk;
    if (kind == 51) {
        // The flame slot comes first, so it glows behind the body, and it is drawn additively.
        sk.slots = {{"flame", "root", "flame.png", "ffffffff", true}, {"body", "body", "body.png"}};
        sk.attachments = {{"flame", "flame.png", 0, -56}, {"body", "body.png", 0, 0}};
        // A wide orange glow with a smaller white one over it forms the hot core.
        sk.parts.push_back(part("flame.png", 70, 60, [](cairo_t* cr, double w, double h) {
            glow(cr, w / 2, h * 0.3, w / 2, hex(0xffb13a));
            glow(cr, w / 2, h * 0.25, w * 0.25, hex(0xffffff));
        }));
        mov(walk, "body", {k(0, 0, 0), k(0.5, 0, 6), k(1, 0, 0)});
        rot(walk, "body", {k(0, -3), k(0.5, 3), k(1, -3)});
        alpha(walk, "flame", {{0, 1}, {0.25, 0.5}, {0.5, 1}, {0.75, 0.6}, {1, 1}});
        // The root stays on the floor when standOnOrigin lifts its children, so this pulse
        // stretches the figure from its bottom centre.
        scl(walk, "root", {k(0, 1, 1), k(0.5, 1.03, 0.97), k(1, 1, 1)});
    } else {
        // The feet come before the body, which hides their upper parts.
        sk.slots = {{"foot_l", "foot_l", "foot.png"},
                    {"foot_r", "foot_r", "foot.png"},
                    {"body", "body", "body.png"}};
        sk.attachments = {{"foot_l", "foot.png"}, {"foot_r", "foot.png"}, {"body", "body.png"}};
        sk.parts.push_back(part("foot.png", 50, 34, [kind](cairo_t* cr, double w, double h) {
            drawWalkerFoot(cr, kind, w / 2, h / 2, 168);
        }));
        // A waddle: the body bobs twice per cycle while the feet step in turn.
        mov(walk, "body", {k(0, 0, 0), k(0.2, 0, 8), k(0.4, 0, 0), k(0.6, 0, 8), k(0.8, 0, 0)});
        rot(walk, "body", {k(0, -6), k(0.4, 6), k(0.8, -6)});
        // The squash matches the bob: wide and low at 0, 0.4 and 0.8 when the body is down, tall
        // at 0.2 and 0.6 when it is up.
        scl(walk, "body",
            {k(0, 1.04, 0.96), k(0.2, 0.97, 1.03), k(0.4, 1.04, 0.96), k(0.6, 0.97, 1.03),
             k(0.8, 1.04, 0.96)});
        // The left foot swings from -4 to 6 with a lift of 10 at 0.2, then slides back along the
        // ground until 0.8. The right foot below does the same half a cycle, 0.4 seconds, later.
        mov(walk, "foot_l", {k(0, -4, 0), k(0.2, 4, 10), k(0.4, 6, 0), k(0.8, -4, 0)});
        mov(walk, "foot_r", {k(0, 6, 0), k(0.4, -4, 0), k(0.6, 4, 10), k(0.8, 6, 0)});
    }
    sk.animations["animation"] = walk;
    return standOnOrigin(std::move(sk));
}

// Produces a clip for each stage from 00 to lastStage and a crack image for each stage from 2 on.
// With lastStage below 2 there are no crack images and the cracks slot stays empty.
Skeleton stagedBlockerSkeleton(int kind, int lastStage) {
    Skeleton sk;
    sk.width = 168;
    sk.height = 168;
    sk.bones = {{"root", ""}, {"pod", "root", 0, 0}};
    sk.parts.push_back(part("pod.png", 168, 168, [kind](cairo_t* cr, double w, double h) {
        drawItem(cr, kind, 1, w / 2, h / 2, 168);
    }));
    sk.parts.push_back(part("glow.png", 120, 120, [](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h / 2, w / 2, hex(0xfff07a, 0.9));
    }));
    // Cracks that leak the cocoon's light: a dark split with a glowing core.
    for (int s = 2; s <= lastStage; ++s)
        sk.parts.push_back(
            part(fmt("crack_%02d.png", s), 168, 168,
                 [kind, s, lastStage](cairo_t* cr, double w, double h) {
                     // The pod's outline becomes the clip, so cracks can't run past its edge. The
                     // dark pass comes before the bright, thinner one, which would otherwise be
                     // covered.
                     podOutline(cr, w / 2, h / 2, 168 * 0.47);
                     cairo_clip(cr);
                     drawCracks(cr, w / 2, h / 2, 168, s, lastStage, kind, hex(0x24063a), 0.05);
                     drawCracks(cr, w / 2, h / 2, 168, s, lastStage, kind, hex(0xfff07a), 0.02);
                 }));
    // The cracks slot shows nothing in the setup pose; stages above 1 switch it on.
    sk.slots = {{"pod", "pod", "pod.png"},
                {"cracks", "pod", ""},
                {"glow", "pod", "glow.png", "ffffffff", true}};
    sk.attachments = {{"pod", "pod.png"}, {"glow", "glow.png"}};
    // The same format string names the part, the attachment and the key in the clip; all three
    // must agree for a crack to appear.
    for (int s = 2; s <= lastStage; ++s)
        sk.attachments.push_back({"cracks", fmt("crack_%02d.png", s)});
    for (int s = 0; s <= lastStage; ++s) {
        SkAnimation a;
        // Stages 0 and 1 breathe in 1.6 seconds, and each later stage is 0.2 faster: stage 2 takes
        // 1.4, stage 5 takes 0.8. The key times are built from this, so lastStage has to stay
        // below 9 for the period to remain above zero.
        double period = 1.6 - 0.2 * std::max(0, s - 1);
        // No shaking up to stage 1, then 2 degrees more per stage: stage 4 swings from -6 to 6.
        double wobble = std::max(0, s - 1) * 2.0;
        scl(a, "pod", {k(0, 1, 1), k(period / 2, 1.04, 0.97), k(period, 1, 1)});
        rot(a, "pod", {k(0, -wobble), k(period / 2, wobble), k(period, -wobble)});
        // Higher stages start from a brighter glow: stage 3 goes from 0.35 + 0.3 = 0.65 up to 0.9
        // and back.
        alpha(a, "glow", {{0, 0.35 + 0.1 * s}, {period / 2, 0.9}, {period, 0.35 + 0.1 * s}});
        att(a, "cracks", {{0, s <= 1 ? std::string() : fmt("crack_%02d.png", s)}});
        sk.animations[fmt("%02d", s)] = a;
    }
    return standOnOrigin(std::move(sk));
}

// Builds a gift with two clips that fit together: animation ends with box, lid and bow at rest and
// both sparkles invisible, which is where loop begins. Keep those values equal when changing
// either, or the change from one to the other will jump.
Skeleton giftSkeleton() {
    Skeleton sk;
    sk.width = 400;
    sk.height = 420;
    // The bow hangs on the lid and the lid on the box, so moving the box carries them along. The
    // sparkles hang on the root and stay in place while the box falls or wobbles.
    sk.bones = {
        {"root", ""},          {"box", "root", 0, -100},       {"lid", "box", 0, 150},
        {"bow", "lid", 0, 40}, {"spark_a", "root", -150, 130}, {"spark_b", "root", 160, 60}};
    sk.slots = {{"box", "box", "box.png"},
                {"lid", "lid", "lid.png"},
                {"bow", "bow", "bow.png"},
                {"spark_a", "spark_a", "sparkle.png", "ffffffff", true},
                {"spark_b", "spark_b", "sparkle.png", "ffffffff", true}};
    sk.attachments = {{"box", "box.png", 0, 75},
                      {"lid", "lid.png", 0, 0},
                      {"bow", "bow.png", 0, 0},
                      {"spark_a", "sparkle.png"},
                      {"spark_b", "sparkle.png"}};
    sk.parts.push_back(part("box.png", 300, 190, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 12, 6, w - 24, h - 12, 22);
        glossyFill(cr, w / 2, h / 2, w / 2, hex(0xff4f8a), 7);
        // The ribbon is painted after the box so it lies on top; the lid repeats it slightly
        // wider, 52 against 48.
        cairo_rectangle(cr, w / 2 - 24, 6, 48, h - 12);
        glossyFill(cr, w / 2, h / 2, 40, hex(0xffd84a), 4);
    }));
    sk.parts.push_back(part("lid.png", 340, 80, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 6, 6, w - 12, h - 12, 20);
        glossyFill(cr, w / 2, h / 2, w / 2, hex(0xff6aa0), 7);
        cairo_rectangle(cr, w / 2 - 26, 6, 52, h - 12);
        glossyFill(cr, w / 2, h / 2, 40, hex(0xffd84a), 4);
    }));
    sk.parts.push_back(part("bow.png", 170, 110, [](cairo_t* cr, double w, double h) {
        // Mirrors one tilted loop to both sides through the sign of s; the knot is painted
        // afterwards and hides the place where they meet.
        for (int s = -1; s <= 1; s += 2) {
            cairo_save(cr);
            cairo_translate(cr, w / 2 + s * w * 0.22, h * 0.55);
            cairo_rotate(cr, s * 0.35);
            cairo_scale(cr, 1, 0.62);
            cairo_arc(cr, 0, 0, w * 0.24, 0, 2 * engine::kPi);
            cairo_restore(cr);
            glossyFill(cr, w / 2 + s * w * 0.22, h * 0.55, w * 0.22, hex(0xffd84a), 5);
        }
        cairo_arc(cr, w / 2, h * 0.6, h * 0.2, 0, 2 * engine::kPi);
        glossyFill(cr, w / 2, h * 0.6, h * 0.2, hex(0xffb13a), 4);
    }));
    sk.parts.push_back(part("sparkle.png", 70, 70, [](cairo_t* cr, double w, double h) {
        glow(cr, w / 2, h / 2, w / 2, hex(0xfff2b0, 0.8));
        starPath(cr, w / 2, h / 2, w * 0.45, w * 0.08, 4);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }));
    SkAnimation intro;  // drops in, squashes, the lid pops
    // The box falls 220 units in 0.35 seconds. The squash of the next track peaks at 0.45, just
    // after landing, and the lid stays put until then before it pops up by 40 at 0.6.
    mov(intro, "box", {k(0, 0, 220), k(0.35, 0, 0, "linear"), k(0.5, 0, 0), k(1.0, 0, 0)});
    scl(intro, "box",
        {k(0, 0.9, 1.1), k(0.35, 1.0, 1.0), k(0.45, 1.18, 0.82), k(0.65, 0.95, 1.06),
         k(0.85, 1, 1)});
    mov(intro, "lid", {k(0, 0, 0), k(0.45, 0, 0), k(0.6, 0, 40), k(0.8, 0, 0)});
    rot(intro, "lid", {k(0, 0), k(0.6, 8), k(0.8, -4), k(1.0, 0)});
    // The repeated zero holds the sparkle dark until the lid is up; with a single key at 0 it
    // would fade in during the fall. The second sparkle follows 0.1 seconds later.
    alpha(intro, "spark_a", {{0, 0}, {0.6, 0}, {0.8, 1}, {1.0, 0}});
    alpha(intro, "spark_b", {{0, 0}, {0.7, 0}, {0.9, 1}, {1.0, 0}});
    sk.animations["animation"] = intro;
    SkAnimation loop;  // waits to be opened: wobbles and sparkles
    rot(loop, "box", {k(0, 0), k(0.3, 4), k(0.6, 0), k(0.9, -4), k(1.2, 0)});
    mov(loop, "lid", {k(0, 0, 0), k(0.3, 0, 12), k(0.6, 0, 0), k(0.9, 0, 12), k(1.2, 0, 0)});
    scl(loop, "bow", {k(0, 1, 1), k(0.6, 1.12, 1.12), k(1.2, 1, 1)});
    // The sparkles take turns within the 1.2 second loop, one peaking at 0.3 and the other at 0.9.
    alpha(loop, "spark_a", {{0, 0}, {0.3, 1}, {0.6, 0}, {1.2, 0}});
    alpha(loop, "spark_b", {{0, 0}, {0.6, 0}, {0.9, 1}, {1.2, 0}});
    sk.animations["loop"] = loop;
    return standOnOrigin(std::move(sk));
}

namespace {

// The value of a key list at time t (linear between keys, held outside them).
std::pair<double, double> sample(const std::vector<SkKey>& keys, double t, double a0, double b0) {
    // A bone without this track gets the neutral values of the caller: 0 for offsets and angles, 1
    // for scales.
    if (keys.empty()) return {a0, b0};
    if (t <= keys.front().time) return {keys.front().a, keys.front().b};
    // Finds the first key at or after t, so the keys must be sorted by time. Times before the
    // first or after the last key hold that key's value.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const SkKey &p = keys[i - 1], &n = keys[i];
            // The share of the way from p to n; the test avoids dividing by zero when two keys
            // have the same time.
            double u = n.time > p.time ? (t - p.time) / (n.time - p.time) : 1;
            if (p.curve == "stepped") u = 0;
            // The curve of the earlier key shapes the segment. Smooth eases in and out: a quarter
            // of the way, u = 0.25 becomes 0.0625 * 2.5 = 0.15625, so a rise from 0 to 8 has
            // reached 1.25.
            if (p.curve == "smooth") u = u * u * (3 - 2 * u);
            return {p.a + (n.a - p.a) * u, p.b + (n.b - p.b) * u};
        }
    return {keys.back().a, keys.back().b};
}

}  // namespace

// Draws the skeleton at time t in its own box. It first resolves the bones into world matrices and
// then paints the slots with them. A name that isn't among the animations gives the setup pose,
// not an error.
Image renderPose(const Skeleton& sk, const std::string& animation, double t) {
    const SkAnimation* anim = nullptr;
    auto found = sk.animations.find(animation);
    if (found != sk.animations.end()) anim = &found->second;
    // World transform of every bone (parents come first).
    struct M {
        // A 2D transform: (a, b) is where the bone's x axis points, (c, d) its y axis, and (x, y)
        // its position. World space has y up and its origin at the bottom centre of the box.
        double a, b, c, d, x, y;
    };
    std::map<std::string, M> world;
    for (const SkBone& bone : sk.bones) {
        double x = bone.x, y = bone.y, rotation = bone.rotation, sx = bone.scaleX, sy = bone.scaleY;
        if (anim) {
            auto it = anim->bones.find(bone.name);
            if (it != anim->bones.end()) {
                auto [dx, dy] = sample(it->second.translate, t, 0, 0);
                auto [dr, unused] = sample(it->second.rotate, t, 0, 0);
                auto [kx, ky] = sample(it->second.scale, t, 1, 1);
                (void)unused;
                // Translation and rotation keys add to the setup values, while scale keys multiply
                // them, so neutral keys leave the setup pose unchanged.
                x += dx;
                y += dy;
                rotation += dr;
                sx *= kx;
                sy *= ky;
            }
        }
        double r = rotation * engine::kPi / 180;
        // Scales along the bone's own axes first and rotates afterwards. At 90 degrees with scale
        // 1, (a, b) is (0, 1), so the bone's x axis points up.
        M local{std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, x, y};
        if (bone.parent.empty()) {
            world[bone.name] = local;
            continue;
        }
        // The parent has to be resolved already. Looking up a name that isn't there would insert a
        // matrix of zeros and collapse the child to a point.
        const M& p = world[bone.parent];
        world[bone.name] = {
            p.a * local.a + p.c * local.b,       p.b * local.a + p.d * local.b,
            p.a * local.c + p.c * local.d,       p.b * local.c + p.d * local.d,
            p.a * local.x + p.c * local.y + p.x, p.b * local.x + p.d * local.y + p.y};
    }
    return paintImage(sk.width, sk.height, [&](cairo_t* cr, double w, double h) {
        // Slots are painted in list order, so later ones cover earlier ones.
        for (const SkSlot& slot : sk.slots) {
            std::string image = slot.attachment;
            double alpha =
                slot.color.size() >= 8 ? std::stoi(slot.color.substr(6), nullptr, 16) / 255.0 : 1;
            if (anim) {
                auto it = anim->slots.find(slot.name);
                if (it != anim->slots.end()) {
                    // The last key at or before t wins, which needs sorted keys. Before the first
                    // key the image of the setup pose stays.
                    for (const SkAttachKey& k : it->second.attachment)
                        if (k.time <= t) image = k.name;
                    std::vector<SkKey> alphaKeys;
                    for (const SkAlphaKey& k : it->second.alpha)
                        alphaKeys.push_back({k.time, k.value, 0});
                    // Multiplies with the alpha from the slot's colour: 0.5 on a slot at half
                    // strength gives 0.25.
                    if (!alphaKeys.empty()) alpha *= sample(alphaKeys, t, 1, 0).first;
                }
            }
            if (image.empty() || alpha <= 0) continue;
            const SkAttachment* at = nullptr;
            // Both the placement and the picture have to be found below, or the slot is skipped.
            // The placement must match the slot as well as the image, since two slots may share
            // one image.
            for (const SkAttachment& a : sk.attachments)
                if (a.slot == slot.name && a.image == image) at = &a;
            const Frame* img = nullptr;
            for (const Frame& f : sk.parts)
                if (f.name == image) img = &f;
            if (!at || !img) continue;
            const M& m = world[slot.bone];
            // Sends the attachment's offset through the bone's matrix, so that the image swings
            // around the joint and moves with its scale.
            double px = m.a * at->x + m.c * at->y + m.x, py = m.b * at->x + m.d * at->y + m.y;
            cairo_save(cr);
            // Changes from y up with the origin at the bottom centre to cairo's y down from the
            // top left. In a 440 by 600 box the point (0, 182) lands on (220, 418).
            cairo_translate(cr, w / 2 + px, h - py);
            // The angles change sign because the y axis is flipped; the bone's angle is read back
            // from its x axis.
            cairo_rotate(cr, -std::atan2(m.b, m.a) - at->rotation * engine::kPi / 180);
            // The lengths of the two axes are the scales accumulated over the whole parent chain.
            cairo_scale(cr, std::hypot(m.a, m.b), std::hypot(m.c, m.d));
            // Places the image with its centre on the anchor, so the rotation and scale above act
            // around that centre.
            cairo_set_source_surface(cr, img->image.surface(), -img->image.width() / 2.0,
                                     -img->image.height() / 2.0);
            // The operator is part of the saved state, so the restore below returns to normal
            // painting for the next slot.
            if (slot.additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_paint_with_alpha(cr, std::min(alpha, 1.0));
            cairo_restore(cr);
        }
    });
}

Image renderSetupPose(const Skeleton& sk) {
    return renderPose(sk, "", 0);
}

}  // namespace artgen

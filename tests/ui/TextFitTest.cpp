// Every text of the map and the screens around it fits the place it is drawn in, in all seven
// languages, measured with the game's own fonts as the labels lay them out (not estimated):
// button titles inside their button's picture, boxed texts inside their box, the trophy
// room's texts inside the boxes of the mock-up, level numbers on their planets. The screens
// are the gallery's, so what is checked here is what the pictures show; the trophy room is
// also built once for every badge as the current challenge.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Menu.h"
#include "engine/render/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "profile/Scores.h"
#include "profile/languages/Languages.h"
#include "tools/screens/Gallery.h"
#include "tools/screens/MapScreens.h"
#include "ui/Popup.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIWindowTrophyScene.h"

namespace vantile {

namespace {

using engine::Label;
using engine::Node;
using engine::Size;

// The part of a button's picture a title may use: its rounded ends and rim stay clear.
constexpr float kButtonWidthShare = 0.92f;
constexpr float kButtonHeightShare = 0.96f;

struct Screen {
    const char* name;
    engine::Scene* (*build)();
    double time;
};

const Screen kScreens[] = {
    {"map_start", screens::mapStart, 1.0},
    {"map_middle", screens::mapMiddle, 0.6},
    {"map_top", screens::mapTop, 1.0},
    {"lottery_free_spin", screens::lotteryFreeSpin, 1.0},
    {"lottery_prize", screens::lotteryPrize, 6.5},
    {"lottery_watch_ad", screens::lotteryWatchAd, 1.0},
    {"lottery_cooldown", screens::lotteryCooldown, 1.0},
    {"trophy_claim", screens::trophyClaim, 1.0},
    {"trophy_progress", screens::trophyProgress, 1.0},
    {"lives_popup", screens::livesPopup, 1.5},
    {"lives_popup_empty", screens::livesPopupEmpty, 1.5},
    {"gift_opened", screens::giftOpened, 2.0},
    {"settings", screens::settingsPopup, 1.5},
};

// Boxes of the trophy room's texts: the mock-up frames they are drawn on.
struct NamedBox {
    const char* label;
    const char* frame;
};
const NamedBox kTrophyBoxes[] = {
    {"challenge_title", "trophy_challenge_title_txt.png"},
    {"challenge_description", "trophy_challenge_description_txt.png"},
    {"progress", "trophy_challenge_progress_txt.png"},
    {"total_score_title", "trophy_total_score_txt.png"},
    {"total_score", "trophy_score_count_txt.png"},
};

// The fonts of the game, opened at a size, for measuring what a label draws.
class Fonts {
public:
    Fonts() {
        if (!TTF_WasInit()) TTF_Init();
    }
    ~Fonts() {
        for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    TTF_Font* get(const std::string& file, int size) {
        const auto key = std::make_pair(file, size);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
            it = fonts_.emplace(key, TTF_OpenFont(path.c_str(), size)).first;
        }
        return it->second;
    }

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

// The next code point of UTF-8 text (malformed bytes read as themselves).
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0f : extra == 1 ? c & 0x1f : c;
    while (extra-- > 0 && i < s.size())
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    return cp;
}

// The height of the ink of a label's text, as the label lays its lines out (one line skip
// plus the label's line spacing apart), with its shadow: from the top of the highest glyph
// to the bottom of the lowest.
float inkHeight(Fonts& fonts, const std::string& fontFile, const Label* label) {
    TTF_Font* font = fonts.get(fontFile, static_cast<int>(std::lround(label->getFontSize())));
    if (!font) return label->getTextSize().height;
    const int ascent = TTF_FontAscent(font);
    const float step = static_cast<float>(TTF_FontLineSkip(font)) + label->getLineSpacing();
    float top = 1e9f, bottom = -1e9f;
    std::string text = label->getString();
    size_t start = 0;
    for (int line = 0; start <= text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        for (size_t i = 0; i < part.size();) {
            const uint32_t cp = nextCodePoint(part, i);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (cp == ' ' ||
                TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
                continue;
            top =
                std::min(top, static_cast<float>(line) * step + static_cast<float>(ascent - maxy));
            bottom = std::max(bottom,
                              static_cast<float>(line) * step + static_cast<float>(ascent - miny));
        }
        start = end + 1;
    }
    if (top > bottom) return 0;
    return bottom - top + label->getFontSize() / 10;  // the shadow hangs below
}

class TextFitTest : public testing::ScreensTest {
protected:
    // Prepares a fresh profile in the language and runs the scene for its time.
    engine::Scene* show(const std::string& language, engine::Scene* (*build)(), double time) {
        ctx()->reset();
        files()->removeFile(Context::filePath());
        ctx()->load();
        ctx()->setLang(language);
        ctx()->musicOn = false;
        ctx()->soundOn = false;
        ctx()->notifOn = false;
        engine::setRandomSeed(20240601);
        engine::Scene* scene = build();
        if (!scene) return nullptr;
        harness_.runScene(scene);
        harness_.advance(time);
        return scene;
    }

    static Size frameSize(const std::string& frame) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        return f ? f->getRectInPixels().size : Size();
    }

    // Every text of the scene that does not fit, as "where: text (measured > room)".
    std::vector<std::string> misfits(engine::Scene* scene, const std::string& where) {
        std::vector<std::string> out;
        auto report = [&](const std::string& text, Size need, Size room) {
            char line[512];
            std::snprintf(line, sizeof line, "%s: \"%s\" needs %.0f x %.0f, has %.0f x %.0f",
                          where.c_str(), text.c_str(), need.width, need.height, room.width,
                          room.height);
            out.push_back(line);
        };
        auto fits = [](Size need, Size room) {
            return need.width <= room.width + 0.5f && need.height <= room.height + 0.5f;
        };
        const std::string font = Context::getInstance()->getFont();
        // What a label needs: its laid-out width, the height of its ink, as drawn (a title
        // fitted to its button is drawn smaller).
        auto need = [&](const Label* label) {
            return Size(label->getTextSize().width * label->getScaleX(),
                        inkHeight(fonts_, font, label) * label->getScaleY());
        };
        for (Node* node : harness_.allNodes(scene)) {
            if (!node->isVisible()) continue;
            if (auto* button = dynamic_cast<UIButton*>(node)) {
                Label* title = button->peekTitleLabel();
                if (!title || title->getString().empty()) continue;
                const Size room(button->getContentSize().width * kButtonWidthShare,
                                button->getContentSize().height * kButtonHeightShare);
                if (!fits(need(title), room)) report(title->getString(), need(title), room);
                ++measured_;
                continue;
            }
            auto* label = dynamic_cast<Label*>(node);
            if (!label || label->getString().empty() || label->getString() == " ") continue;
            if (dynamic_cast<UIButton*>(label->getParent())) continue;  // titles, above
            const std::string& name = label->getName();
            Size room;
            for (const NamedBox& box : kTrophyBoxes) {
                if (name == box.label) room = frameSize(box.frame);
            }
            if (room.width == 0 && name == "title" &&
                dynamic_cast<engine::MenuItemSprite*>(label->getParent())) {
                // A level number on its planet (the item's own units).
                room = label->getParent()->getContentSize();
            }
            if (room.width == 0 && label->getContentSize() != label->getTextSize()) {
                // A text laid out in a box: the window title, the switches' labels (which
                // start 50 points in).
                room = label->getContentSize();
                if (label->getHorizontalAlignment() == engine::TextHAlignment::Left &&
                    label->getAnchorPoint() == engine::Vec2(0, 0))
                    room.width -= 50;
            }
            if (room.width == 0) {
                // Anything else must at least stay on the screen.
                const engine::Rect box = label->getWorldBoundingBox();
                const Size text = label->getTextSize();
                if (box.origin.x < -0.5f || box.origin.x + box.size.width > 1592.5f)
                    report(label->getString(), text, Size(1592, 2816));
                ++measured_;
                continue;
            }
            if (!fits(need(label), room)) report(label->getString(), need(label), room);
            ++measured_;
        }
        return out;
    }

    int measured_ = 0;
    Fonts fonts_;
};

TEST_F(TextFitTest, EveryTextOfTheScreensFitsInEveryLanguage) {
    std::vector<std::string> problems;
    for (const Language& row : kLanguages) {
        const std::string language(row.code);
        for (const Screen& screen : kScreens) {
            engine::Scene* scene = show(language, screen.build, screen.time);
            ASSERT_NE(scene, nullptr) << screen.name;
            const auto found = misfits(scene, std::string(screen.name) + " [" + language + "]");
            problems.insert(problems.end(), found.begin(), found.end());
            engine::Director::getInstance()->reset();
            engine::AutoreleasePool::getInstance().clear();
        }
    }
    EXPECT_GT(measured_, 7 * 60) << "the screens were measured";
    std::string all;
    for (const std::string& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:\n" << all;
}

// --- Every screen of the gallery ------------------------------------------------------------

// The part of a button's face a title's ink may take: clear of its rounded ends and rims.
constexpr float kFaceWidthShare = 0.92f;
constexpr float kFaceHeightShare = 0.85f;

// The frames of the boxes a text is either wholly inside or wholly outside of.
constexpr const char* kBoxFrames[] = {"window_large.png", "content_txt_large.png",
                                      "checker_boxes.png"};

// A text as drawn in design points: its laid-out width and the height of its ink, centred
// where the label centres its text, at the label's scale on screen.
engine::Rect drawnText(Fonts& fonts, const std::string& fontFile, const Label* label) {
    const engine::Rect box = label->getWorldBoundingBox();
    const Size content = label->getContentSize();
    const float sx = content.width > 0 ? box.size.width / content.width : 1.0f;
    const float sy = content.height > 0 ? box.size.height / content.height : 1.0f;
    const float w = label->getTextSize().width * sx;
    const float h = inkHeight(fonts, fontFile, label) * sy;
    return {box.getMidX() - w / 2, box.getMidY() - h / 2, w, h};
}

// What a sprite shows, in design points: its frame's trimmed picture, not the whole mock-up
// the frame was cut from.
engine::Rect shownRect(const engine::Sprite* sprite) {
    const engine::SpriteFrame* frame = sprite->getSpriteFrame();
    if (frame == nullptr) return sprite->getWorldBoundingBox();
    const Size whole = sprite->getContentSize();
    const Size scaleToPoints(frame->getOriginalSizeInPixels().width > 0
                                 ? whole.width / frame->getOriginalSizeInPixels().width
                                 : 1.0f,
                             frame->getOriginalSizeInPixels().height > 0
                                 ? whole.height / frame->getOriginalSizeInPixels().height
                                 : 1.0f);
    const Size cut(frame->getRectInPixels().size.width * scaleToPoints.width,
                   frame->getRectInPixels().size.height * scaleToPoints.height);
    const engine::Vec2 off(frame->getOffsetInPixels().x * scaleToPoints.width,
                           frame->getOffsetInPixels().y * scaleToPoints.height);
    const engine::Rect local(whole.width / 2 + off.x - cut.width / 2,
                             whole.height / 2 + off.y - cut.height / 2, cut.width, cut.height);
    return sprite->getNodeToWorldTransform().apply(local);
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack &&
           inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack &&
           inner.getMaxY() <= outer.getMaxY() + kSlack;
}

std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f..%.0f, %.0f..%.0f)", r.getMinX(), r.getMaxX(),
                  r.getMinY(), r.getMaxY());
    return text;
}

// Every drawn text of every screen of the gallery, in every language, lies inside the screen
// (kept off its sides);
// a button's title inside the face of its button; a text of a popup inside the popup's
// window, and never across the border of one of its boxes (the content area, the switches'
// panel). The screens are exactly the gallery's pictures.
TEST_F(TextFitTest, EveryTextOfTheGalleryStaysInsideItsButtonPopupAndScreen) {
    Level::list.clear();
    Level::resetLoaded();
    std::vector<std::string> problems;
    int texts = 0;
    screens::GalleryOptions options;
    options.out = temp_.file("gallery");
    options.pictures = false;
    options.languages.clear();
    for (const Language& row : kLanguages) options.languages.emplace_back(row.code);
    // The screen, less a margin at its sides that no text may come closer than.
    constexpr float kSideMargin = 24.0f;
    const engine::Rect screen(kSideMargin, 0, 1592 - 2 * kSideMargin, 2816);
    options.inspect = [&](const std::string& name, const std::string& language,
                          engine::Scene& scene) {
        const std::string font = Context::getInstance()->getFont();
        auto* cache = engine::SpriteFrameCache::getInstance();
        auto report = [&](const Label* label, const engine::Rect& text, const char* what,
                          const engine::Rect& room) {
            std::string shown = label->getString();
            std::replace(shown.begin(), shown.end(), '\n', '|');
            problems.push_back(name + " [" + language + "]: \"" + shown + "\" " + describe(text) +
                               " " + what + " " + describe(room));
        };
        for (Node* node : harness_.allNodes(&scene)) {
            auto* label = dynamic_cast<Label*>(node);
            if (label == nullptr || !label->isVisibleInTree() || label->getString().empty() ||
                label->getString() == " " || label->getDisplayedOpacity() == 0)
                continue;
            const engine::Rect text = drawnText(fonts_, font, label);
            // A text a scrolling view clips away entirely is not drawn (the map's far pages).
            bool clippedAway = false;
            for (Node* up = label->getParent(); up != nullptr; up = up->getParent()) {
                auto* scroll = dynamic_cast<engine::ScrollView*>(up);
                if (scroll != nullptr && scroll->isClippingEnabled() &&
                    !text.intersectsRect(scroll->getWorldBoundingBox()))
                    clippedAway = true;
            }
            if (clippedAway) continue;
            ++texts;
            if (!inside(text, screen))
                report(label, text, "leaves the screen or comes close to its side", screen);
            if (auto* button = dynamic_cast<UIButton*>(label->getParent())) {
                const engine::Rect b = button->getWorldBoundingBox();
                const engine::Rect face(b.getMidX() - b.size.width * kFaceWidthShare / 2,
                                        b.getMidY() - b.size.height * kFaceHeightShare / 2,
                                        b.size.width * kFaceWidthShare,
                                        b.size.height * kFaceHeightShare);
                if (!inside(text, face)) report(label, text, "runs over its button's face", face);
                continue;
            }
            Popup* popup = nullptr;
            for (Node* up = label->getParent(); up != nullptr && popup == nullptr;
                 up = up->getParent())
                popup = dynamic_cast<Popup*>(up);
            if (popup == nullptr) continue;
            // The window: the popup's largest picture.
            engine::Rect window;
            for (const engine::RefPtr<Node>& child : popup->getChildren()) {
                auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
                if (sprite == nullptr || !sprite->isVisible()) continue;
                const engine::Rect r = shownRect(sprite);
                // A full-screen picture is the dimming, not the window.
                if (r.size.width >= 1592 && r.size.height >= 2816) continue;
                if (r.size.width * r.size.height > window.size.width * window.size.height)
                    window = r;
                for (const char* frame : kBoxFrames) {
                    const engine::SpriteFrame* box = cache->findSpriteFrame(frame);
                    if (box == nullptr || sprite->getSpriteFrame() == nullptr ||
                        sprite->getSpriteFrame()->getRectInPixels() != box->getRectInPixels())
                        continue;
                    if (text.intersectsRect(r) && !inside(text, r))
                        report(label, text, "crosses the border of", r);
                }
            }
            if (window.size.width > 0 && !inside(text, window))
                report(label, text, "runs out of its popup's window", window);
        }
    };
    const auto shots = screens::runGallery(options);
    EXPECT_EQ(shots.size(), screens::screens().size() * kLanguages.size());
    EXPECT_GT(texts, 1000) << "the gallery's texts were looked at";
    std::string all;
    for (const std::string& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts run over:\n" << all;
}

TEST_F(TextFitTest, EveryBadgesTextsFitTheTrophyRoom) {
    std::vector<std::string> problems;
    for (const Language& row : kLanguages) {
        const std::string language(row.code);
        int previous = 0;
        for (const Achievement& badge : achievements) {
            // Everything before this badge won and claimed: it is the challenge in progress.
            const int before = previous;
            auto build = +[]() -> engine::Scene* { return UIWindowTrophyScene::createScene(); };
            ctx()->reset();
            files()->removeFile(Context::filePath());
            ctx()->load();
            ctx()->setLang(language);
            ctx()->notifOn = false;
            testing::setLevels(202);
            testing::winLevels(std::min(before, 202));
            for (const Achievement& earned : achievements) {
                if (earned.levels <= before) ctx()->claimAchievement({earned.id, earned.grade, 1});
            }
            engine::Scene* scene = build();
            ASSERT_NE(scene, nullptr);
            harness_.runScene(scene);
            auto* room = dynamic_cast<UIWindowTrophyScene*>(scene);
            ASSERT_TRUE(room->model().current());
            EXPECT_EQ(room->model().current()->id, badge.id) << language << " " << badge.levels;
            const auto found = misfits(scene, "trophy badge " + std::to_string(badge.id) + " " +
                                                  badge.grade + " [" + language + "]");
            problems.insert(problems.end(), found.begin(), found.end());
            engine::Director::getInstance()->reset();
            engine::AutoreleasePool::getInstance().clear();
            previous = badge.levels;
        }
    }
    std::string all;
    for (const std::string& p : problems) all += "  " + p + "\n";
    EXPECT_TRUE(problems.empty()) << problems.size() << " texts do not fit:\n" << all;
}

}  // namespace

}  // namespace vantile

// The script checker: a table of good lines and what they become, a table of bad lines and
// the reason given with their line number, and any bytes at all read without a crash.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "app/Script.h"

namespace vantile {
namespace {

// Rows are compared field by field, so each one also pins the fields its command must leave at
// their defaults. A wait-for without a time gets 30 seconds, and a screenshot name without an
// ending gains .png.
TEST(ScriptTest, GoodLinesBecomeCommands) {
    // Rows that leave out cells get four zeros from aggregate initialisation, so every command but
    // swap is expected to carry zeros there.
    struct Case {
        const char* line;
        ScriptOp op;
        double seconds;
        engine::Vec2 from;
        engine::Vec2 to;
        const char* name;
        std::array<int, 4> cells;
    };
    const Case cases[] = {
        {"wait 1.5", ScriptOp::Wait, 1.5, {}, {}, ""},
        {"  wait\t+2  ", ScriptOp::Wait, 2.0, {}, {}, ""},
        {"wait-for splash_play_button", ScriptOp::WaitFor, 30.0, {}, {}, "splash_play_button"},
        {"wait-for ad_close 4", ScriptOp::WaitFor, 4.0, {}, {}, "ad_close"},
        {"tap 796 1408", ScriptOp::Tap, 0, {796, 1408}, {}, ""},
        {"tap 0 2816", ScriptOp::Tap, 0, {0, 2816}, {}, ""},
        {"tap-node button_2", ScriptOp::TapNode, 0, {}, {}, "button_2"},
        {"stroke 100 200 268 200 0.25", ScriptOp::Stroke, 0.25, {100, 200}, {268, 200}, ""},
        {"key escape", ScriptOp::Key, 0, {}, {}, "escape"},
        {"key space", ScriptOp::Key, 0, {}, {}, "space"},
        {"key 3", ScriptOp::Key, 0, {}, {}, "3"},
        {"screenshot map", ScriptOp::Screenshot, 0, {}, {}, "map.png"},
        {"screenshot level-1_start.png", ScriptOp::Screenshot, 0, {}, {}, "level-1_start.png"},
        {"quit", ScriptOp::Quit, 0, {}, {}, ""},
        {"swap 5 3 5 4", ScriptOp::Swap, 0, {}, {}, "", {5, 3, 5, 4}},
        {"swap 8 0 7 0", ScriptOp::Swap, 0, {}, {}, "", {8, 0, 7, 0}},
        {"swap\t0 8  0 7", ScriptOp::Swap, 0, {}, {}, "", {0, 8, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Script s = Script::parse(std::string("# a comment\n\n") + c.line + "\r\n");
        ASSERT_TRUE(s.ok()) << s.errors[0].reason;
        ASSERT_EQ(s.commands.size(), 1u);
        const ScriptCommand& cmd = s.commands[0];
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 3);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.from, c.from);
        EXPECT_EQ(cmd.to, c.to);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_EQ(cmd.cells, c.cells);
    }
}

// Only the first error of each script is compared: its line exactly, its reason by a part of the
// text, so the wording around that part may change without touching the table.
TEST(ScriptTest, BadLinesNameTheirLineAndTheReason) {
    struct Case {
        const char* script;
        int line;
        const char* reason;  // part of it
    };
    const Case cases[] = {
        {"jump 1", 1, "unknown command \"jump\""},
        {"wait", 1, "wait takes 1 argument, not 0"},
        {"wait 1 2", 1, "not 2"},
        {"wait 0", 1, "above 0"},
        {"wait -1", 1, "above 0"},
        {"wait 1e9", 1, "at most 3600"},
        {"wait nan", 1, "not a number"},
        {"wait inf", 1, "not a number"},
        {"wait 1s", 1, "not a number"},
        {"wait 0x10", 1, "not a number"},
        {"tap 10", 1, "tap takes 2 arguments"},
        {"tap 1593 10", 1, "not a point of the design space"},
        {"tap 10 -1", 1, "not a point"},
        {"tap a b", 1, "not a point"},
        {"stroke 0 0 10 10 0", 1, "above 0"},
        {"stroke 0 0 10 10 61", 1, "at most 60"},
        {"tap-node a/b", 1, "bad node name"},
        {"tap-node caf\xc3\xa9", 1, "bad node name \"caf??\""},
        {"key a", 1, "unknown key \"a\""},
        {"key Escape", 1, "unknown key \"Escape\""},
        {"key 10", 1, "unknown key \"10\""},
        {"key", 1, "key takes 1 argument, not 0"},
        {"background\nkey escape", 2, "key while in the background"},
        {"swap 1 1 1", 1, "swap takes 4 arguments, not 3"},
        {"swap 9 0 8 0", 1, "\"9 0\" is not a board cell"},
        {"swap 0 0 0 -1", 1, "\"0 -1\" is not a board cell"},
        {"swap 1.0 0 2 0", 1, "not a board cell"},
        {"swap 10 0 9 0", 1, "\"10 0\" is not a board cell"},
        {"swap +1 0 2 0", 1, "not a board cell"},
        {"swap 1 1 2 2", 1, "are not neighbours"},
        {"swap 1 1 1 1", 1, "are not neighbours"},
        {"swap 0 0 2 0", 1, "are not neighbours"},
        {"wait 1\nbackground\nswap 0 0 1 0", 3, "swap while in the background"},
        {"screenshot ../../etc/passwd", 1, "bad screenshot name"},
        {"screenshot /tmp/x", 1, "bad screenshot name"},
        {"screenshot .png", 1, "bad screenshot name"},
        {"screenshot a.jpg", 1, "bad screenshot name"},
        {"screenshot a\nscreenshot a.png", 2, "already taken on line 1"},
        {"background\nbackground", 2, "already in the background"},
        {"foreground", 1, "not in the background"},
        {"background\ntap 1 1", 2, "tap while in the background"},
        {"background\nscreenshot x", 2, "screenshot while in the background"},
        {"background\nstroke 1 1 2 2 1", 2, "stroke while in the background"},
        {"quit\nwait 1", 2, "nothing may follow quit"},
        {"wait 1\nwa\x01it 1", 2, "control characters"},
        {"wait 1\x00", 1, "control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The NUL case needs its length spelt out.
        std::string text = c.script;
        // A string built from a C string ends at the first NUL, so the last row arrives as plain
        // "wait 1", a good line. Appending the byte restores it. The whole text is compared, so
        // longer rows starting the same way are not changed.
        if (text == "wait 1") text.push_back('\0');
        Script s = Script::parse(text);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.errors[0].line, c.line);
        EXPECT_NE(s.errors[0].reason.find(c.reason), std::string::npos) << s.errors[0].reason;
    }
}

TEST(ScriptTest, EveryErrorIsReportedUpToALimit) {
    Script s = Script::parse("wait x\nquit\nwait y\n");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 1);
    EXPECT_EQ(s.errors[1].line, 3);

    std::string many;
    // A hundred bad lines show the cap only while kMaxErrors is 100 or less; with a higher limit
    // this loop has to grow too.
    for (int i = 0; i < 100; ++i) many += "nope\n";
    EXPECT_EQ(Script::parse(many).errors.size(), static_cast<size_t>(Script::kMaxErrors));
}

TEST(ScriptTest, OversizedInputIsRefusedWithItsLine) {
    EXPECT_EQ(
        Script::parse("wait 1\n" + std::string(Script::kMaxLineLength + 1, 'w')).errors.at(0).line,
        2);
    std::string lines;
    for (int i = 0; i <= Script::kMaxLines; ++i) lines += "\n";
    Script s = Script::parse(lines);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.errors[0].line, Script::kMaxLines + 1);
    EXPECT_FALSE(Script::parse(std::string(Script::kMaxBytes + 1, '#')).ok());
}

// Any bytes give a result: no crash, and every error carries a line inside the text.
TEST(ScriptTest, AnyBytesAreReadWithoutACrash) {
    std::mt19937 random(7);
    const std::string alphabet =
        "wait-fortapnodestrokekeyswapscreenshotquit 0123456789.e+-\n\t\r#x/";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) {
            // About one byte in eight can take any value, NUL and broken UTF-8 included; the rest
            // come from the alphabet, which keeps the text close to real commands.
            text += random() % 8 == 0 ? static_cast<char>(random() % 256)
                                      : alphabet[random() % alphabet.size()];
        }
        Script s = Script::parse(text);
        int lines = 1;
        for (char ch : text) lines += ch == '\n';
        for (const ScriptError& e : s.errors) {
            EXPECT_GE(e.line, 1);
            EXPECT_LE(e.line, lines);
            EXPECT_FALSE(e.reason.empty());
        }
    }
}

}  // namespace
}  // namespace vantile

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vantile {

// A script of input for the program: one command a line, in design points and seconds, run
// as a player's finger would (app/README.md has the language). The whole text is checked
// before anything runs: every error names its line and the reason.
enum class ScriptOp {
    Wait,        // wait SECONDS
    WaitFor,     // wait-for NAME [SECONDS]: until a visible node of that name shows
    Tap,         // tap X Y
    TapNode,     // tap-node NAME: the middle of the visible node of that name
    Stroke,      // stroke X1 Y1 X2 Y2 SECONDS
    Key,         // key NAME: a key pressed and let go (engine/core/KeyCode.h names them)
    Swap,        // swap X1 Y1 X2 Y2: a finger stroke between two neighbouring board cells
    Background,  // background: the program goes to the background
    Foreground,  // foreground: and comes back
    Screenshot,  // screenshot NAME: NAME.png in the screenshot folder
    Quit,        // quit
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;                // 1-based line of the script
    double seconds = 0.0;        // wait, wait-for (time limit), stroke (duration)
    engine::Vec2 from;           // tap, stroke
    engine::Vec2 to;             // stroke
    std::string name;            // wait-for, tap-node: node name; key: key; screenshot: file name
    std::array<int, 4> cells{};  // swap: column and row of the first cell, then of the second
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

struct Script {
    // Limits that keep a script small and its run bounded.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxLines = 10000;
    static constexpr size_t kMaxLineLength = 1000;
    static constexpr int kMaxErrors = 20;  // reported; checking stops after as many
    static constexpr double kMaxWait = 3600.0;
    static constexpr double kMaxStroke = 60.0;
    static constexpr double kDefaultWaitFor = 30.0;
    // A swap waits at most this long for the board to come to rest, then strokes over
    // kSwapStroke seconds.
    static constexpr double kSwapPatience = 30.0;
    static constexpr double kSwapStroke = 0.1;
    static constexpr int kBoardSide = 9;  // columns and rows of the board

    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;

    [[nodiscard]] bool ok() const { return errors.empty(); }

    // Checks and reads a whole script. Any text gives a result (never throws).
    static Script parse(std::string_view text);
};

}  // namespace vantile

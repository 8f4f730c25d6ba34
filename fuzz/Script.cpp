// The script reader and checker (app/Script.h): any text gives commands and errors, never a
// crash, its work bounded by the limits. Whatever the text, the commands it keeps form a script
// that can run: lines in order, nothing after quit, keys the engine knows, swaps of neighbouring
// cells on the board, background and foreground in turn, no touch or screenshot in the background,
// every number in its range, every screenshot name a plain file name taken once. Written back as
// text they read again without an error to the same commands.
#include "app/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Screen.h"
#include "engine/core/FileUtils.h"
#include "engine/core/KeyCode.h"
#include "fuzz/FuzzSupport.h"

namespace {

using vantile::Script;
using vantile::ScriptCommand;
using vantile::ScriptOp;

// Both edges count as inside, so a point at exactly the design width or height passes. A NaN
// coordinate makes its comparisons false and is refused without a test of its own.
bool inDesign(const engine::Vec2& p) {
    const engine::Size& d = vantile::kDesignResolutionSize;
    return p.x >= 0 && p.y >= 0 && p.x <= d.width && p.y <= d.height;
}

// The lengths include the four characters of ".png": 5 leaves a stem of one character, 68 a stem
// of 64. The lower bound must be tested first, because size() - 4 would wrap round on a shorter
// name.
bool plainFileName(const std::string& name) {
    if (name.size() < 5 || name.size() > 68 || name.compare(name.size() - 4, 4, ".png") != 0)
        return false;
    // Only the stem is scanned, so a second dot is refused: "a.b.png" fails at its first dot, and
    // no slash or ".." can get through.
    for (std::size_t i = 0; i + 4 < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    }
    return true;
}

// Seventeen significant digits bring any finite double back exactly, which the == comparisons in
// same() rely on: 0.1 is written as 0.10000000000000001. Small values come out with an exponent,
// so the parser has to read that form too.
std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The command as a line of a script.
std::string lineOf(const ScriptCommand& c) {
    switch (c.op) {
        case ScriptOp::Wait:
            return "wait " + number(c.seconds);
        case ScriptOp::WaitFor:
            return "wait-for " + c.name + " " + number(c.seconds);
        case ScriptOp::Tap:
            return "tap " + number(c.from.x) + " " + number(c.from.y);
        case ScriptOp::TapNode:
            return "tap-node " + c.name;
        case ScriptOp::Stroke:
            return "stroke " + number(c.from.x) + " " + number(c.from.y) + " " + number(c.to.x) +
                   " " + number(c.to.y) + " " + number(c.seconds);
        case ScriptOp::Key:
            return "key " + c.name;
        case ScriptOp::Swap:
            return "swap " + std::to_string(c.cells[0]) + " " + std::to_string(c.cells[1]) + " " +
                   std::to_string(c.cells[2]) + " " + std::to_string(c.cells[3]);
        case ScriptOp::Background:
            return "background";
        case ScriptOp::Foreground:
            return "foreground";
        case ScriptOp::Screenshot:
            return "screenshot " + c.name;
        case ScriptOp::Quit:
            return "quit";
    }
    // The switch has no default, so a compiler that checks enum switches can point out an op added
    // without its line here.
    return "";
}

bool same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.op == b.op && a.seconds == b.seconds && a.from.x == b.from.x && a.from.y == b.from.y &&
           a.to.x == b.to.x && a.to.y == b.to.y && a.name == b.name && a.cells == b.cells;
}

// Errors may share a line, unlike commands, but may not go back to an earlier one.
void checkErrors(const Script& script) {
    if (static_cast<int>(script.errors.size()) > Script::kMaxErrors)
        fuzz::fail("more errors than are reported");
    int last = 0;
    for (const vantile::ScriptError& e : script.errors) {
        if (e.line < 1 || e.line < last) fuzz::fail("an error's line is out of order");
        if (e.reason.empty()) fuzz::fail("an error without a reason");
        last = e.line;
    }
}

// Replays the order of the commands with two flags, background and ended, which start as a script
// does: in the foreground and not yet quit.
void checkCommands(const Script& script) {
    int last = 0;
    bool background = false;
    bool ended = false;
    for (std::size_t i = 0; i < script.commands.size(); ++i) {
        const ScriptCommand& c = script.commands[i];
        // Starting from 0, this strict test also demands that the first line is at least 1 and
        // that no line holds two commands.
        if (c.line <= last) fuzz::fail("commands out of line order");
        last = c.line;
        // Tested before the switch sets the flag, so a second quit fails too.
        if (ended) fuzz::fail("a command after quit");
        switch (c.op) {
            case ScriptOp::Wait:
            case ScriptOp::WaitFor:
                // Written as a negated range so that NaN fails; zero is refused and the maximum
                // itself allowed.
                if (!(c.seconds > 0 && c.seconds <= Script::kMaxWait)) fuzz::fail("a wait's time");
                if (c.op == ScriptOp::WaitFor && c.name.empty()) fuzz::fail("an empty node name");
                break;
            case ScriptOp::Tap:
            case ScriptOp::TapNode:
            case ScriptOp::Stroke:
                if (background) fuzz::fail("a touch in the background");
                if (c.op == ScriptOp::TapNode && c.name.empty()) fuzz::fail("an empty node name");
                if (c.op != ScriptOp::TapNode && !inDesign(c.from)) fuzz::fail("a point outside");
                if (c.op == ScriptOp::Stroke &&
                    (!inDesign(c.to) || !(c.seconds > 0 && c.seconds <= Script::kMaxStroke)))
                    fuzz::fail("a stroke out of its ranges");
                break;
            case ScriptOp::Key:
                if (background) fuzz::fail("a key in the background");
                if (!engine::keyNamed(c.name)) fuzz::fail("an unknown key");
                break;
            case ScriptOp::Swap: {
                if (background) fuzz::fail("a swap in the background");
                for (int v : c.cells)
                    if (v < 0 || v >= Script::kBoardSide) fuzz::fail("a cell outside the board");
                // The cells are two pairs, and their distances along both axes must add up to 1: 3
                // 4 3 5 gives 0 + 1 and passes, the diagonal 3 4 4 5 gives 2, and a cell with
                // itself gives 0.
                const int steps =
                    std::abs(c.cells[0] - c.cells[2]) + std::abs(c.cells[1] - c.cells[3]);
                if (steps != 1) fuzz::fail("a swap of cells that are not neighbours");
                break;
            }
            case ScriptOp::Background:
            case ScriptOp::Foreground:
                // Foreground needs the flag set and background needs it clear, so two of the same
                // in a row fail, as does a foreground that comes first.
                if (background != (c.op == ScriptOp::Foreground))
                    fuzz::fail("background and foreground out of turn");
                background = c.op == ScriptOp::Background;
                break;
            case ScriptOp::Screenshot:
                if (background) fuzz::fail("a screenshot in the background");
                if (!plainFileName(c.name)) fuzz::fail("a screenshot name that is not plain");
                for (std::size_t j = 0; j < i; ++j)
                    if (script.commands[j].op == ScriptOp::Screenshot &&
                        script.commands[j].name == c.name)
                        fuzz::fail("a screenshot name taken twice");
                break;
            case ScriptOp::Quit:
                ended = true;
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Through the file, as the program reads --script.
    std::string text;
    if (engine::FileUtils::getInstance()->readText(fuzz::writeScratch("input.script", data, size),
                                                   text, Script::kMaxBytes) !=
        engine::FileUtils::ReadStatus::Ok)
        return 0;
    const Script script = Script::parse(text);
    // A script with errors is not dropped: the commands kept beside them must still obey every
    // rule. These checks also come before the write-back because they rule out the NaN times and
    // points that could never compare equal.
    checkErrors(script);
    checkCommands(script);

    std::string written;
    for (const ScriptCommand& c : script.commands) written += lineOf(c) + "\n";
    const Script again = Script::parse(written);
    // Only kept commands were written, so this must hold even when the first parse had errors, and
    // also for an empty text when nothing was kept.
    if (!again.ok()) fuzz::fail("the commands kept, written back, have errors");
    // The counts must agree before the loop below indexes both lists together.
    if (again.commands.size() != script.commands.size())
        fuzz::fail("the commands kept, written back, read to another count");
    for (std::size_t i = 0; i < again.commands.size(); ++i)
        if (!same(again.commands[i], script.commands[i]))
            fuzz::fail("a command kept, written back, reads otherwise");
    return 0;
}

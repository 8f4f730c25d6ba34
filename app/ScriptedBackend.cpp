/*
 * Plays a script against the game while delegating the real work to a windowed or headless
 * backend. A frame starts in pollEvents, which lets the inner backend handle its events and then
 * runs commands until one has to wait; beginFrame and endFrame draw, and a wait call closes the
 * timing. The command index next_, its phase_ and its start time since_ carry a command from frame
 * to frame. A screenshot is split: perform reserves a file, endFrame fills and renames it, and the
 * next poll sees the outcome. A non-empty reason in error_ stops the script, and resultJson sums
 * up the run.
 */
#include "app/ScriptedBackend.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <typeinfo>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/SdlBackend.h"
#include "play/GameScene.h"
#include "play/PlayWiring.h"

namespace vantile {
namespace {

using Phase = engine::Director::TouchPhase;
// Every touch sent from here shares this id, so press, moves and release belong to one finger.
constexpr int kTouchId = 0;

// The peak resident memory of the process so far, in KiB (0 when unknown).
long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // The first word of each line is its key. Where the file cannot be opened, the first read
    // fails and the loop never runs.
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, up to 4096 characters, so that the next word read is a key
        // again.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Bytes from 0x20 up, other than quotes and backslashes, pass unchanged, so UTF-8 text survives as
// it is.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where plain char is signed, a byte such as 0xC3 is negative and would pass for a control
        // character below.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Walks depth first. A hidden node ends the search of its whole subtree, and a later match
// overwrites an earlier one, so a child wins over a parent of the same name.
void collect(engine::Node* node, const std::string& name, engine::Node*& found) {
    if (!node->isVisible()) return;
    if (node->getName() == name) found = node;  // later in drawing order = on top
    for (const auto& child : node->getChildren()) collect(child.get(), name, found);
}

}  // namespace

ScriptedBackend::ScriptedBackend(Script script, engine::SdlBackend* window,
                                 engine::HeadlessBackend* headless, std::string folder,
                                 std::chrono::steady_clock::time_point started)
    : script_(std::move(script)),
      window_(window),
      headless_(headless),
      folder_(std::move(folder)),
      started_(started) {}

// The window takes precedence if both are set. One of the two has to be non-null, as the headless
// pointer is followed without a check.
engine::Backend& ScriptedBackend::inner() const {
    if (window_ != nullptr) return *window_;
    return *headless_;
}

void ScriptedBackend::setWindowTitle(const std::string& title) {
    inner().setWindowTitle(title);
}

// Clearing frameStarted_ means a second wait call in the same frame adds no second entry.
void ScriptedBackend::noteFrameTime() {
    // The frame's own work on the wall clock (the engine's clock is virtual headless).
    if (!frameStarted_) return;
    // A frame that was drawn but not shown is filed with the update-only frames.
    const auto ms = static_cast<float>(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_)
            .count());
    (frameDrawn_ && lastShown_ ? drawnMs_ : updateMs_).push_back(ms);
    frameStarted_ = false;
}

void ScriptedBackend::waitForNextFrame(double interval, double frameElapsed) {
    // Taken before the sleep, so that waiting does not count as work.
    noteFrameTime();
    inner().waitForNextFrame(interval, frameElapsed);
}

void ScriptedBackend::waitForWork(double interval, double frameElapsed, double idle) {
    noteFrameTime();
    // Zero means no sleep, which holds for everything except a wait command that has already
    // begun.
    double scriptIdle = 0.0;
    if (window_ != nullptr && next_ < script_.commands.size() && phase_ == 1 &&
        script_.commands[next_].op == ScriptOp::Wait)
        scriptIdle = since_ + script_.commands[next_].seconds - engine::now();
    // A wait of 2 s begun at 10.0 and looked at 10.5 leaves 1.5 s; if the caller allows only 0.4 s
    // idle, 0.4 is passed on. An overdue wait would be negative and is raised to 0.
    inner().waitForWork(interval, frameElapsed, std::min(idle, std::max(0.0, scriptIdle)));
}

engine::Renderer* ScriptedBackend::beginFrame() {
    const bool wanted = window_ != nullptr || !firstFrameShown_ || !shotPending_.empty();
    frameDrawn_ = wanted;
    lastShown_ = false;
    return wanted ? inner().beginFrame() : nullptr;
}

void ScriptedBackend::endFrame() {
    // The window is asked before its endFrame, because the size check below expects the file to be
    // written by then; the headless picture is saved afterwards.
    if (!shotPending_.empty() && window_ != nullptr) window_->requestScreenshot(shotPending_);
    inner().endFrame();
    lastShown_ = inner().lastFrameShown();
    if (!shotPending_.empty()) {
        bool ok = false;
        if (headless_ != nullptr) {
            ok = headless_->saveScreenshot(shotPending_);
        } else {
            // The reserved file starts empty, so a size above zero shows that a picture arrived.
            // On an error file_size returns a huge value, which is why ec is checked too.
            std::error_code ec;
            ok = std::filesystem::file_size(shotPending_, ec) > 0 && !ec;
        }
        // The picture is written under a fresh name, then renamed over the final one: a link
        // planted in its place is replaced, never followed.
        ok = ok && std::rename(shotPending_.c_str(), shotFinal_.c_str()) == 0;
        if (ok) {
            screenshots_.push_back(shotFinal_);
        } else {
            // Setting the reason makes failed() true; the next pollEvents adds the line number and
            // asks to quit, since no director is at hand here.
            std::remove(shotPending_.c_str());
            error_.reason = "cannot write " + shotFinal_;
        }
        shotTaken_ = ok;
        // Cleared after a failure as well, so that later frames do not try again.
        shotPending_.clear();
    }
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        firstFrameMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
                .count();
        peakKb_ = peakResidentKb();
    }
}

void ScriptedBackend::pollEvents(engine::Director& director) {
    // The clock starts before the inner backend's events, so handling them counts as part of the
    // frame.
    frameStart_ = std::chrono::steady_clock::now();
    frameStarted_ = true;
    frameDrawn_ = false;
    lastShown_ = false;
    inner().pollEvents(director);
    // A quit asked for from outside the script stops it here with finished_ still false.
    if (!firstFrameShown_ || finished_ || director.isQuitRequested()) return;
    if (failed()) {
        // A screenshot that could not be written (found after its frame).
        error_.line = script_.commands[next_].line;
        engine::log(engine::LogLevel::Warn, "SCRIPT: line %d: %s", error_.line,
                    error_.reason.c_str());
        director.requestQuit();
        return;
    }
    run(director);
}

void ScriptedBackend::run(engine::Director& director) {
    // One reading serves every command run in this frame, so commands that follow each other at
    // once share the same start time.
    const double now = engine::now();
    while (next_ < script_.commands.size()) {
        const ScriptCommand& c = script_.commands[next_];
        // phase_ and next_ stay as they are, so the next frame resumes this same command.
        if (!perform(director, c, now)) return;
        if (failed()) return;
        ++next_;
        phase_ = 0;
        // A quit during a command that completes ends the script as finished, even with commands
        // left.
        if (director.isQuitRequested()) break;
    }
    finished_ = true;
    director.requestQuit();
}

bool ScriptedBackend::perform(engine::Director& director, const ScriptCommand& c, double now) {
    // A command that waits must leave phase 0, or its start time would move forward every frame
    // and it would never end.
    if (phase_ == 0) since_ = now;
    switch (c.op) {
        case ScriptOp::Wait:
            phase_ = 1;
            // Added-up frame intervals can land a hair below the target; the tolerance keeps that
            // from costing an extra frame.
            return now - since_ >= c.seconds - 1e-9;
        case ScriptOp::WaitFor:
            phase_ = 1;
            // Looked for before the time limit is checked, so a node that appears in the last
            // frame still counts.
            if (findVisibleNode(c.name) != nullptr) return true;
            if (now - since_ >= c.seconds) {
                fail(c, "no node " + c.name + " showed within " + std::to_string(c.seconds) + " s",
                     director);
            }
            return false;
        case ScriptOp::Tap:
        case ScriptOp::TapNode:
            // Down in one frame, up in the next, like a quick finger.
            if (phase_ == 0) {
                if (c.op == ScriptOp::TapNode) {
                    engine::Node* node = findVisibleNode(c.name);
                    if (node == nullptr) {
                        fail(c, "no visible node " + c.name + " in the running scene", director);
                        return false;
                    }
                    engine::Rect box = node->getWorldBoundingBox();
                    // The point is kept for the release, which lands where the press did even if
                    // the node has moved or gone meanwhile.
                    touchAt_ = engine::Vec2(box.getMidX(), box.getMidY());
                } else {
                    touchAt_ = c.from;
                }
                director.handleTouchInDesign(Phase::Began, kTouchId, touchAt_);
                phase_ = 1;
                return false;
            }
            director.handleTouchInDesign(Phase::Ended, kTouchId, touchAt_);
            return true;
        case ScriptOp::Stroke: {
            if (phase_ == 0) {
                director.handleTouchInDesign(Phase::Began, kTouchId, c.from);
                phase_ = 1;
                return false;
            }
            // Progress follows the clock, not the frame count: 0.2 s into a 0.5 s stroke t is 0.4,
            // so a move from x 100 to 200 stands at 140.
            double t = (now - since_) / c.seconds;
            if (t < 1.0) {
                director.handleTouchInDesign(Phase::Moved, kTouchId,
                                             c.from.lerp(c.to, static_cast<float>(t)));
                return false;
            }
            // Frames seldom fall exactly on t = 1, so the finger is put on the end point before it
            // lifts.
            director.handleTouchInDesign(Phase::Moved, kTouchId, c.to);
            director.handleTouchInDesign(Phase::Ended, kTouchId, c.to);
            return true;
        }
        case ScriptOp::Swap:
            return performSwap(director, c, now);
        case ScriptOp::Key: {
            // Down in one frame, up in the next, through the same path as the window's keys.
            const std::optional<engine::KeyCode> key = engine::keyNamed(c.name);
            if (!key) return true;  // the checker let only known names through
            // The same call serves both passes: phase_ is 0 on the first, giving a press, and 1 on
            // the second, giving a release.
            director.handleKey(*key, phase_ == 0);
            if (phase_ == 0) {
                phase_ = 1;
                return false;
            }
            return true;
        }
        case ScriptOp::Background:
            director.enterBackground();
            return true;
        case ScriptOp::Foreground:
            director.enterForeground();
            return true;
        case ScriptOp::Screenshot: {
            if (phase_ == 0) {
                std::string temporary, reason;
                if (!prepareScreenshot(c, temporary, reason)) {
                    fail(c, reason, director);
                    return false;
                }
                // A pending name makes beginFrame draw this frame even headless. The flag is reset
                // because an earlier screenshot may have left it true.
                shotPending_ = temporary;
                shotTaken_ = false;
                phase_ = 1;
                return false;
            }
            return shotTaken_;
        }
        case ScriptOp::Quit:
            director.requestQuit();
            return true;
    }
    return true;
}

// Phase 0 checks that a level is running, phase 1 waits for the board and presses, phase 2 moves
// and releases. Phase 0 runs straight on into phase 1, so a resting board is pressed in the same
// frame.
bool ScriptedBackend::performSwap(engine::Director& director, const ScriptCommand& c, double now) {
    const Coords a{c.cells[0], c.cells[1]};
    const Coords b{c.cells[2], c.cells[3]};
    // "swap (x1 y1)-(x2 y2): " starts every reason.
    char what[64];
    std::snprintf(what, sizeof what, "swap (%d %d)-(%d %d): ", a.x, a.y, b.x, b.y);
    const std::string cells = what;
    GameScene* scene = runningGameScene();
    if (phase_ == 0) {
        if (scene == nullptr) {
            fail(c, cells + "no level is being played", director);
            return false;
        }
        swapScene_ = scene;
        phase_ = 1;
    }
    if (scene == nullptr || scene != swapScene_) {
        // Only phase 2 has a finger down, which must not stay pressed after the failure.
        if (phase_ == 2) director.handleTouchInDesign(Phase::Cancelled, kTouchId, touchAt_);
        fail(c, cells + "the level was left before the swap", director);
        return false;
    }
    if (phase_ == 1) {
        // Like a player, the script waits for the board to come to rest first.
        if (!scene->canTakeInput(ReplayInputKind::Swap)) {
            if (now - since_ >= Script::kSwapPatience) {
                fail(c,
                     "swap " + cells + ": the board did not come to rest within " +
                         std::to_string(static_cast<int>(Script::kSwapPatience)) + " s",
                     director);
            }
            return false;
        }
        // Noted before the press, so that the count after the release shows whether the game
        // accepted the swap.
        movesBefore_ = scene->movesMade();
        touchAt_ = scene->cellPoint(a);
        // The stroke has its own start time, so the time spent waiting for the board does not
        // shorten it.
        strokeStart_ = now;
        director.handleTouchInDesign(Phase::Began, kTouchId, touchAt_);
        phase_ = 2;
        return false;
    }
    // Both cell points are asked for again each frame, so the stroke follows the board if its
    // cells move.
    const engine::Vec2 to = scene->cellPoint(b);
    const double t = (now - strokeStart_) / Script::kSwapStroke;
    if (t < 1.0) {
        touchAt_ = scene->cellPoint(a).lerp(to, static_cast<float>(t));
        director.handleTouchInDesign(Phase::Moved, kTouchId, touchAt_);
        return false;
    }
    director.handleTouchInDesign(Phase::Moved, kTouchId, to);
    director.handleTouchInDesign(Phase::Ended, kTouchId, to);
    // The stroke may have ended the play's scene; look it up again before asking it.
    GameScene* after = runningGameScene();
    // swapScene_ is non-null here, so a null result already differs from it and movesMade is
    // reached only on the same scene.
    if (after != swapScene_ || after->movesMade() == movesBefore_) {
        fail(c, cells + "the game did not take it (not a valid move now)", director);
        return false;
    }
    return true;
}

bool ScriptedBackend::prepareScreenshot(const ScriptCommand& c, std::string& temporary,
                                        std::string& reason) {
    std::error_code ec;
    // The outcome is judged by the directory test below, so a folder that already exists is fine.
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_, ec)) {
        reason = "cannot create the screenshot folder " + folder_;
        return false;
    }
    // The name is a plain file name (checked), so the picture lands inside the folder.
    shotFinal_ = (std::filesystem::path(folder_) / c.name).string();
    // Placed in the target folder so that the later rename stays within one directory.
    std::string pattern = (std::filesystem::path(folder_) / ".screenshot-XXXXXX").string();
    // mkstemp replaces the X's in place, hence the writable buffer, and creates the file under a
    // name not yet in use.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        reason = "cannot write into " + folder_ + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    // The empty file stays behind to hold its name until endFrame renames or removes it.
    temporary = pattern;
    return true;
}

// The stored reason turns failed() on. Callers return false right after, which leaves next_ on the
// failed command.
void ScriptedBackend::fail(const ScriptCommand& c, const std::string& reason,
                           engine::Director& director) {
    error_.line = c.line;
    error_.reason = reason;
    engine::log(engine::LogLevel::Warn, "SCRIPT: line %d: %s", c.line, reason.c_str());
    director.requestQuit();
}

std::string ScriptedBackend::runningSceneName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return {};
    // Applied to the object rather than the pointer, typeid gives the scene's actual derived
    // class.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    // The demangled text is allocated with malloc, so it has to be released with free.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    size_t colon = name.rfind("::");
    // Keeps what follows the last "::", so vantile::GameScene becomes GameScene.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

engine::Node* ScriptedBackend::findVisibleNode(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* found = nullptr;
    // The search includes the scene itself, so its own name can match.
    if (scene != nullptr) collect(scene, name, found);
    return found;
}

// Takes a copy because nth_element reorders it, which leaves the recorded times in their original
// order.
double ScriptedBackend::quantile(std::vector<float> sorted, double q) {
    if (sorted.empty()) return 0.0;
    // Rounds to the nearest rank instead of interpolating: for five times, q 0.5 gives 2.5 and so
    // index 2, and q 0.99 gives 4.46 and so index 4, the slowest.
    const auto at = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at),
                     sorted.end());
    return sorted[at];
}

std::string ScriptedBackend::resultJson() const {
    std::string out = "{\"scene\": " + jsonText(runningSceneName()) + ", \"screenshots\": [";
    for (size_t i = 0; i < screenshots_.size(); ++i) {
        if (i > 0) out += ", ";
        out += jsonText(screenshots_[i]);
    }
    out += "], \"ok\": ";
    // Separate from "finished": a run cut short by a quit from outside is ok but not finished.
    out += failed() ? "false" : "true";
    out += ", \"finished\": ";
    out += finished_ ? "true" : "false";
    if (failed()) {
        out += ", \"error\": {\"line\": " + std::to_string(error_.line) +
               ", \"reason\": " + jsonText(error_.reason) + "}";
    }
    char figures[512];
    // Each timed frame is in exactly one of the two lists, so their sizes add up to the total.
    std::snprintf(figures, sizeof figures,
                  ", \"firstFrameMs\": %.1f, \"peakKb\": %ld, \"frames\": %zu, "
                  "\"updateFrames\": %zu, \"updateMsMedian\": %.3f, \"updateMsP99\": %.3f, "
                  "\"drawnFrames\": %zu, \"drawnMsMedian\": %.3f, \"drawnMsP99\": %.3f, "
                  "\"peakKbAtEnd\": %ld}",
                  firstFrameMs_, peakKb_, updateMs_.size() + drawnMs_.size(), updateMs_.size(),
                  quantile(updateMs_, 0.5), quantile(updateMs_, 0.99), drawnMs_.size(),
                  quantile(drawnMs_, 0.5), quantile(drawnMs_, 0.99), peakResidentKb());
    return out + figures;
}

}  // namespace vantile

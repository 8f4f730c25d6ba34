#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/Backend.h"
#include "engine/core/Math.h"

namespace engine {
class HeadlessBackend;
class Node;
class SdlBackend;
}  // namespace engine

namespace vantile {

class GameScene;

// Runs a checked script through the program's own backend: before each frame it feeds the
// director what the script's current command asks for (touches in design points, going to
// the background and back, a key, quitting), as a player would; screenshots are taken from
// the frame drawn next. Time is the engine's clock: the virtual clock headless (the backend
// moves it one frame interval a frame, as fast as the machine allows), the real one in a
// window. The script starts once the first frame has been shown and ends the program when
// it runs out, fails, or quits.
//
// Headless, only the frames a screenshot needs (and the first) are drawn: nobody sees the
// others, and the game's state does not depend on drawing.
class ScriptedBackend : public engine::Backend {
public:
    // One of window / headless is the backend that does the work (not owned). folder: where
    // screenshots go (created at the first one). started: when the process started, for the
    // first frame's time.
    ScriptedBackend(Script script, engine::SdlBackend* window, engine::HeadlessBackend* headless,
                    std::string folder, std::chrono::steady_clock::time_point started);

    void pollEvents(engine::Director& director) override;
    engine::Renderer* beginFrame() override;
    void endFrame() override;
    void waitForNextFrame(double interval, double frameElapsed) override;
    // In a window, sleeps through a `wait` while nothing is due, as the window does for a
    // player; every other command is looked at each frame.
    void waitForWork(double interval, double frameElapsed, double idle) override;
    [[nodiscard]] bool lastFrameShown() const override { return lastShown_; }
    void setWindowTitle(const std::string& title) override;

    [[nodiscard]] bool failed() const { return !error_.reason.empty(); }
    [[nodiscard]] const ScriptError& error() const { return error_; }
    [[nodiscard]] const std::vector<std::string>& screenshots() const { return screenshots_; }
    // Whether every command ran (the script reached its end or its quit).
    [[nodiscard]] bool finished() const { return finished_; }

    // The one JSON line printed at the end: the running scene, the screenshots written, how
    // the script ended, the first frame's time since the process started and the peak memory
    // then; the frames (all of them, then those that only updated and those that drew and
    // showed a picture, each with the median and 99th percentile of their wall time: the work
    // of a frame, not the wait for the next); the peak memory at the end.
    [[nodiscard]] std::string resultJson() const;

    // The class name of the running scene ("" when none).
    [[nodiscard]] static std::string runningSceneName();
    // The topmost visible node of that name in the running scene, or nullptr.
    [[nodiscard]] static engine::Node* findVisibleNode(const std::string& name);

private:
    engine::Backend& inner() const;
    // The quantile q (0..1) of the times, 0 without any.
    [[nodiscard]] static double quantile(std::vector<float> times, double q);
    // Notes the wall time of the frame that just ended.
    void noteFrameTime();
    // Runs commands until one has to wait for later frames.
    void run(engine::Director& director);
    // One command; true when it is done.
    bool perform(engine::Director& director, const ScriptCommand& c, double now);
    // swap: waits for the board to rest, then strokes from one cell's centre to the other's.
    bool performSwap(engine::Director& director, const ScriptCommand& c, double now);
    void fail(const ScriptCommand& c, const std::string& reason, engine::Director& director);
    // Makes the folder and a fresh file in it for the picture (renamed to its name once
    // written).
    bool prepareScreenshot(const ScriptCommand& c, std::string& temporary, std::string& reason);

    Script script_;
    engine::SdlBackend* window_;
    engine::HeadlessBackend* headless_;
    std::string folder_;
    std::chrono::steady_clock::time_point started_;

    size_t next_ = 0;     // the command running
    int phase_ = 0;       // how far it got (touches over several frames)
    double since_ = 0.0;  // when it started (engine clock)
    engine::Vec2 touchAt_;
    GameScene* swapScene_ = nullptr;  // the play a swap began on (compared, never followed)
    int movesBefore_ = 0;             // its moves made when the stroke began
    double strokeStart_ = 0.0;
    std::string shotPending_;  // the file the next frame's picture goes to
    std::string shotFinal_;    // the name it then takes
    bool shotTaken_ = false;
    bool firstFrameShown_ = false;
    bool finished_ = false;
    double firstFrameMs_ = 0.0;
    std::chrono::steady_clock::time_point frameStart_;
    bool frameStarted_ = false;
    std::vector<float> updateMs_;  // wall time of the frames that drew nothing
    std::vector<float> drawnMs_;   // and of those that drew and showed a picture
    bool frameDrawn_ = false;      // the frame running drew (beginFrame gave a renderer)
    bool lastShown_ = false;       // the last frame showed a new picture
    long peakKb_ = 0;
    ScriptError error_;
    std::vector<std::string> screenshots_;
};

}  // namespace vantile

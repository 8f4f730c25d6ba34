#include "play/ReplayPlayer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"
#include "play/Boosters.h"
#include "play/GameScene.h"
#include "play/PlayRoutes.h"
#include "play/ReplayStore.h"
#include "profile/Context.h"
#include "ui/EngineLevelFiles.h"
#include "ui/ScreenRoutes.h"

namespace vantile {

namespace {

// Quiet popups for a replay: nothing is shown, nothing leaves the scene.
// The routes of a replayed play: every popup is taken and shows nothing, and no screen is
// reached. Constant, and as long-lived as the scene that may still run after the replay.
const PlayRoutes& silentRoutes() {
    static const ScreenRoutes screens;
    static const PlayRoutes routes = [] {
        PlayRoutes p(screens);
        p.lose = [](GameScene&) {};
        p.win = [](GameScene&, int, int) {};
        p.quit = [](GameScene&) {};
        p.tooManyShuffles = [](GameScene&) {};
        p.boosters = [](GameScene&, int, std::function<void()>) {};
        return p;
    }();
    return routes;
}

// Returns whether the input was taken; play counts a false as refused. The calls for Home and
// ExtraMoves give no answer that is used here, so the scene's state is tested before them.
bool inject(GameScene& scene, const ReplayInput& input) {
    switch (input.kind) {
        case ReplayInputKind::Swap:
            return scene.trySwap(input.a, input.b);
        case ReplayInputKind::Booster:
            return scene.tapBooster(boosterSlot(input.name));
        case ReplayInputKind::Apply:
            return scene.applyBooster(input.a);
        case ReplayInputKind::Disarm:
            return scene.applyBooster(std::nullopt);
        case ReplayInputKind::SkipTutorial:
            return scene.skipTutorial();
        case ReplayInputKind::SkipBoosterTutorial:
            return scene.skipBoosterTutorial();
        case ReplayInputKind::Home:
            if (!scene.playing()) return false;
            scene.homeButtonCallback();
            return true;
        case ReplayInputKind::Reward:
            return scene.grantBooster(boosterSlot(input.name));
        case ReplayInputKind::ExtraMoves:
            if (scene.state() != GameScene::State::Lost) return false;
            scene.backInGame(input.count);
            return true;
    }
    return false;
}

// Whether the scene has come to where the record ended.
bool reached(const GameScene& scene, PlayEnd end) {
    switch (end) {
        case PlayEnd::Won:
            return scene.state() == GameScene::State::Ended;
        case PlayEnd::Lost:
            return scene.state() == GameScene::State::Lost;
        case PlayEnd::Left:
            return false;  // the end time decides
    }
    return false;
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Returns bare members without braces, so replayResultJson can place them both at the top level
// and inside the "recorded" object.
std::string outcomeJson(const ReplayOutcome& o) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "\"outcome\":\"%s\",\"won\":%s,\"score\":%d,\"stars\":%d,\"moves_left\":%d",
                  playEndWord(o.end), o.end == PlayEnd::Won ? "true" : "false", o.score, o.stars,
                  o.movesLeft);
    return buffer;
}

// The writable folder and the player context of the process, put back when it goes; in
// between, the writable folder is a scratch folder of its own.
class Sandbox {
public:
    Sandbox() : context_(*Context::getInstance()) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        writable_ = files->getWritablePath();
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "vantile-replay-XXXXXX").string();
        if (!ec && ::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        files->setWritablePath(folder_.empty() ? writable_ : folder_);
    }
    ~Sandbox() {
        *Context::getInstance() = context_;
        engine::FileUtils::getInstance()->setWritablePath(writable_);
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    [[nodiscard]] bool ok() const { return !folder_.empty(); }

private:
    Context context_;
    std::string writable_;
    std::string folder_;
};

}  // namespace

// A frame of zero or less selects the director's own animation interval.
ReplayPlayer::ReplayPlayer(double frame)
    : frame_(frame > 0 ? frame : engine::Director::getInstance()->getAnimationInterval()) {}

void ReplayPlayer::step(engine::VirtualClock& clock, double dt) {
    // The clock moves first, so the frame that follows already sees the new time.
    clock.advance(dt);
    engine::Director::getInstance()->mainLoop(static_cast<float>(dt));
}

ReplayResult ReplayPlayer::play(const ReplayRecord& record, engine::VirtualClock& clock) {
    ReplayResult result;
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    director->setRenderer(nullptr);

    // The booster stock the play started with.
    Context* context = Context::getInstance();
    context->boostersActivated = record.boosters.activated;
    for (std::size_t i = 0; i < kBoosters.size(); ++i)
        context->boosters[kBoosters[i].name] = record.boosters.counts[i];

    GameScene::PlayOptions options;
    options.engineSeed = record.engineSeed;
    options.writeReplay = false;
    engine::RefPtr<GameScene> scene =
        GameScene::createScene(silentRoutes(), record.level - 1, options);
    if (scene) {
        result.played = true;
        if (director->getRunningScene() != nullptr)
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        step(clock, frame_);  // the scene's first frame

        // Steps to the play time t (the last step shorter, so the clock lands on it).
        auto advanceTo = [&](double t) {
            while (scene->playTime() + 1e-9 < t) {
                const double left = t - scene->playTime();
                step(clock, left < frame_ ? left : frame_);
            }
        };
        // Steps until the predicate holds, at most kPatience play seconds.
        auto waitFor = [&](const std::function<bool()>& ready) {
            const double until = scene->playTime() + kPatience;
            while (!ready() && scene->playTime() < until) step(clock, frame_);
            return ready();
        };
        for (const ReplayInput& input : record.inputs) {
            advanceTo(input.time);
            const bool ready = waitFor([&] { return scene->canTakeInput(input.kind); });
            if (!ready || !inject(*scene, input)) ++result.refused;
        }
        if (record.outcome.end == PlayEnd::Left)
            advanceTo(record.endTime);
        else
            waitFor([&] { return reached(*scene, record.outcome.end); });
        result.outcome = scene->outcome();
        // Left at the record's end, the scene is read as leaving it would have recorded it
        // (a play that goes after its goals were met, before the celebration ended, is left).
        // A replay that lost or ended there went elsewhere and keeps that outcome.
        const GameScene::State at = scene->state();
        if (record.outcome.end == PlayEnd::Left && at != GameScene::State::Lost &&
            at != GameScene::State::Ended)
            result.outcome = scene->outcomeAs(PlayEnd::Left);
        result.playSeconds = scene->playTime();
    }
    director->setRenderer(renderer);
    return result;
}

// The "outcome" members describe the replay and "recorded" holds the same members from the file,
// so one line shows both sides of the comparison.
std::string replayResultJson(const std::string& file, const ReplayRecord& record,
                             const ReplayResult& result, double wallSeconds) {
    char numbers[200];
    std::snprintf(numbers, sizeof numbers,
                  ",\"matches\":%s,\"refused_inputs\":%d,\"play_seconds\":%.3f,"
                  "\"wall_seconds\":%.3f",
                  result.matches(record) ? "true" : "false", result.refused, result.playSeconds,
                  wallSeconds);
    return "{\"replay\":" + jsonText(file) + ",\"level\":" + std::to_string(record.level) + "," +
           outcomeJson(result.outcome) + ",\"recorded\":{" + outcomeJson(record.outcome) + "}" +
           numbers + "}";
}

// Returns 0 when the replay matches the record, 1 when it differs, and 2 when it was refused or
// could not be set up. Only the first two print JSON to out; the others write a message to err.
int runReplayFile(const std::string& path, std::ostream& out, std::ostream& err) {
    ReplayRecord record;
    ReplayReadResult read = loadReplayFile(path, record);
    if (read.ok()) {
        // Levels are loaded only if the process has none yet, and only once the file itself has
        // been read without a fault.
        if (!Level::loaded()) {
            EngineLevelFiles files;
            Level::loadAll(files, -1);
        }
        read = checkReplayLevel(record, Level::list);
    }
    if (!read.ok()) {
        err << "REPLAY: refused " << path << ": " << read.reason;
        if (read.line > 0) err << " (line " << read.line << ")";
        err << "\n";
        return 2;
    }

    // Real time is measured around the whole block, so it includes setting up the sandbox and
    // tearing it down.
    const auto start = std::chrono::steady_clock::now();
    ReplayResult result;
    {
        // Declared before the clock, so it is destroyed last: the scene is gone before the context
        // and writable path return.
        Sandbox sandbox;
        if (!sandbox.ok()) {
            err << "REPLAY: cannot make a scratch folder for " << path << "\n";
            return 2;
        }
        engine::Clock& previous = engine::getClock();
        // Starting from the previous clock's reading avoids a jump in time when the clocks are
        // exchanged.
        engine::VirtualClock clock(previous.now());
        engine::setClock(&clock);
        result = ReplayPlayer().play(record, clock);
        // The scene goes before the clock it ran on.
        engine::Director::getInstance()->reset();
        // The virtual clock is local to this block and must stop being the current one before it
        // is destroyed.
        engine::setClock(&previous);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!result.played) {
        err << "REPLAY: level " << record.level << " could not be set up for " << path << "\n";
        return 2;
    }
    out << replayResultJson(path, record, result, wall) << "\n";
    return result.matches(record) ? 0 : 1;
}

}  // namespace vantile

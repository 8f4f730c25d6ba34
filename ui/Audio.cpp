/*
 * Starts and stops sounds through the engine and remembers what is running. Two id slots hold the
 * looping tracks, with -1 for a free slot, and a map counts the running copies of each effect:
 * play raises a count and the engine's finish callback lowers it.
 */
#include "ui/Audio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "profile/Context.h"

namespace vantile {

using engine::AudioEngine;

int Audio::startMusicID = -1;
int Audio::gameMusicID = -1;
std::map<std::string, std::map<int, int>> Audio::active;

namespace {

// The slot is passed by reference, so both tracks follow the same rule. A failed start leaves -1
// in it, and a later call can try again.
void startMusic(int& id, const char* file) {
    if (!Context::getInstance()->musicOn || id != -1) return;
    int started = AudioEngine::play(file, true, 1.0f);
    id = started == AudioEngine::kInvalidAudioId ? -1 : started;
}

void stopMusic(int& id) {
    if (!Context::getInstance()->musicOn || id == -1) return;
    AudioEngine::stop(id);
    id = -1;
}

// How many copies of an effect may play at once.
int overlapLimit(const std::string& name) {
    return name == "powerup_line" || name == "bomb" ? 1 : 3;
}

}  // namespace

void Audio::preload() {
    AudioEngine::preload(kGameMusic, [](bool ok) {
        engine::log(engine::LogLevel::Info, "preload audio game %d", ok ? 1 : 0);
    });
    AudioEngine::preload(kMapMusic, [](bool ok) {
        engine::log(engine::LogLevel::Info, "preload audio map %d", ok ? 1 : 0);
    });
}

void Audio::playStartMusic() {
    startMusic(startMusicID, kMapMusic);
}
void Audio::stopStartMusic() {
    stopMusic(startMusicID);
}
void Audio::playGameMusic() {
    startMusic(gameMusicID, kGameMusic);
}
void Audio::stopGameMusic() {
    stopMusic(gameMusicID);
}

void Audio::playButtonDown() {
    if (!Context::getInstance()->soundOn) return;
    AudioEngine::play(kButtonDown, false, 1.0f);
}

void Audio::play(const std::string& name) {
    if (!Context::getInstance()->soundOn) return;
    auto entry = active.find(name);
    if (entry != active.end()) {
        int playing = 0;
        // Finished ids stay in the map with a count of 0, so the sum is the number still playing.
        // With three copies of an ordinary effect running, the fourth request is dropped.
        for (const auto& [id, count] : entry->second) playing += count;
        if (playing >= overlapLimit(name)) return;
    }
    const int id = AudioEngine::play("audio/" + name + ".mp3", false, 1.0f);
    // A sound that could not start never finishes: counting it would block the
    // effect for good.
    if (id == AudioEngine::kInvalidAudioId) return;
    active[name][id] += 1;
    // The callback looks the entry up again because reset may have emptied the map since the sound
    // started.
    AudioEngine::setFinishCallback(id, [name](int finished, const std::string&) {
        auto sound = active.find(name);
        if (sound == active.end()) return;
        auto instance = sound->second.find(finished);
        if (instance != sound->second.end()) instance->second -= 1;
    });
}

// Stops nothing: a track still sounding would lose its id, and stopMusic could no longer reach it.
void Audio::reset() {
    startMusicID = -1;
    gameMusicID = -1;
    active.clear();
}

}  // namespace vantile

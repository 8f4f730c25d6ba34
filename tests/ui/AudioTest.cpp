// Music and effects under the player's switches, the overlap rules and the
// finish bookkeeping, on the dummy audio driver and the virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "profile/Context.h"
#include "ui/Audio.h"

namespace vantile {

namespace {

using engine::AudioEngine;

// A mono 16-bit PCM WAV of the given length (the mixer reads the content, not
// the extension, so it may be named .mp3).
void writeWav(const std::string& path, double seconds) {
    // At 22050 samples a second and two bytes each, a one second file has 44100 bytes of sound.
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes in the host's own order, which matches WAV only on a
    // little-endian machine.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: the header is 44 bytes long, so 36 of them
    // count along with the data.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format block, followed by its fields in fixed order: PCM, one channel, sample
    // rate, bytes per second, bytes per frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A sawtooth that repeats every 50 samples, 441 times a second. Its peak is 49 * 400 = 19600,
    // which fits a signed 16-bit sample.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 400));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = temp_.path();
        std::filesystem::create_directories(dir_ + "/audio");
        // The lengths matter to the tests: effects last 1 second, so advance(1.1) outlasts them,
        // and the music lasts 2.
        for (const char* name : {"match", "bomb", "powerup_line", "magic", "button_down"}) {
            writeWav(dir_ + "/audio/" + name + ".mp3", 1.0);
        }
        writeWav(dir_ + "/audio/map.mp3", 2.0);
        writeWav(dir_ + "/audio/game.mp3", 2.0);
        // Only our own folder: the build's generated sounds must not answer
        // for files a test removes.
        engine::FileUtils::getInstance()->setSearchPaths({dir_});
        engine::setClock(&clock_);
        engine::setLogToStderr(false);
        Context::getInstance()->reset();
        Audio::reset();
    }
    // The clock and the search paths are global and point at this fixture's members, so they are
    // put back before clock_ and the temporary folder are destroyed.
    void TearDown() override {
        AudioEngine::end();
        Audio::reset();
        engine::setClock(nullptr);
        engine::setLogToStderr(true);
        engine::FileUtils::getInstance()->resetSearchPaths();
    }
    // Moving the clock alone ends nothing that the tests can see; the engine's update has to run
    // afterwards to notice the sounds whose time is up.
    void advance(double seconds) {
        clock_.advance(seconds);
        AudioEngine::update();
    }
    // Adds up the counts of all the ids under one name, as finished ids may stay with a count of
    // zero. It uses find rather than [], which would insert an entry and spoil checks that active
    // is empty.
    static int playingOf(const std::string& name) {
        int n = 0;
        auto it = Audio::active.find(name);
        if (it == Audio::active.end()) return 0;
        for (const auto& [id, count] : it->second) n += count;
        return n;
    }

    engine::testing::TempDir temp_{"vantile-audio"};
    std::string dir_;
    engine::VirtualClock clock_;
};

TEST_F(AudioTest, AtMostThreeCopiesOfAnEffect) {
    for (int i = 0; i < 4; ++i) Audio::play("match");
    EXPECT_EQ(playingOf("match"), 3);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 3u);
    advance(1.1);  // all three finish
    EXPECT_EQ(playingOf("match"), 0);
    // The three finished ids remain with a count of zero, so the limit has to go by the counts and
    // not by the number of entries.
    EXPECT_EQ(Audio::active.at("match").size(), 3u);  // entries stay
    Audio::play("match");
    EXPECT_EQ(playingOf("match"), 1);
}

// The first copy runs from 0 to 1.0 and the next two from 0.5 to 1.5. At 1.1 only the first has
// ended, which frees exactly one place.
TEST_F(AudioTest, OneFinishingLetsTheNextPlay) {
    Audio::play("match");
    advance(0.5);
    Audio::play("match");
    Audio::play("match");
    Audio::play("match");  // dropped
    EXPECT_EQ(AudioEngine::getPlayingCount(), 3u);
    advance(0.6);  // the first one ends
    EXPECT_EQ(playingOf("match"), 2);
    Audio::play("match");
    EXPECT_EQ(playingOf("match"), 3);
}

// These effects allow one copy at a time, where "match" allows three.
class SingleCopyEffects : public AudioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SingleCopyEffects, SecondIsDroppedWhileOnePlays) {
    Audio::play(GetParam());
    Audio::play(GetParam());
    EXPECT_EQ(playingOf(GetParam()), 1);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 1u);
    advance(1.1);
    Audio::play(GetParam());
    EXPECT_EQ(playingOf(GetParam()), 1);
}

INSTANTIATE_TEST_SUITE_P(Names, SingleCopyEffects, ::testing::Values("bomb", "powerup_line"));

TEST_F(AudioTest, EffectsFollowTheSoundSwitch) {
    Context::getInstance()->soundOn = false;
    Audio::play("magic");
    Audio::playButtonDown();
    // With sound off, nothing may be entered in the bookkeeping, or a sound that was not played
    // would use up a place.
    EXPECT_TRUE(Audio::active.empty());
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
    Context::getInstance()->soundOn = true;
    Audio::playButtonDown();
    Audio::playButtonDown();
    Audio::playButtonDown();
    Audio::playButtonDown();  // no limit for the button sound
    EXPECT_EQ(AudioEngine::getPlayingCount(), 4u);
    // The button sound bypasses active even when it plays, which is why the limit does not reach
    // it.
    EXPECT_TRUE(Audio::active.empty());
}

TEST_F(AudioTest, MissingEffectIsNotCounted) {
    // Five tries go past the limit of three, so failed plays that were counted would show up here.
    for (int i = 0; i < 5; ++i) Audio::play("no_such_sound");
    EXPECT_EQ(playingOf("no_such_sound"), 0);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
}

TEST_F(AudioTest, OneMapMusicAtATime) {
    Audio::playStartMusic();
    const int id = Audio::startMusicID;
    // An id of -1 means that no track is held.
    ASSERT_NE(id, -1);
    Audio::playStartMusic();
    EXPECT_EQ(Audio::startMusicID, id);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 1u);
    // Ten seconds is five times the length of the track.
    advance(10);  // looping: still playing
    EXPECT_TRUE(AudioEngine::isPlaying(id));
    Audio::stopStartMusic();
    EXPECT_EQ(Audio::startMusicID, -1);
    EXPECT_FALSE(AudioEngine::isPlaying(id));
}

TEST_F(AudioTest, MusicSwitchOffStopsThenOnStartsOnce) {
    Audio::playStartMusic();
    // What the settings switch does: stop while music is still on, then turn off.
    Audio::stopStartMusic();
    // The order matters: stopping does nothing once musicOn is false, so turning it off first
    // would leave the track playing.
    Context::getInstance()->musicOn = false;
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
    Audio::playStartMusic();  // off: nothing
    EXPECT_EQ(Audio::startMusicID, -1);
    Context::getInstance()->musicOn = true;
    Audio::playStartMusic();
    Audio::playStartMusic();
    EXPECT_EQ(AudioEngine::getPlayingCount(), 1u);
}

TEST_F(AudioTest, StopWithMusicOffDoesNothing) {
    Audio::playGameMusic();
    const int id = Audio::gameMusicID;
    ASSERT_NE(id, -1);
    Context::getInstance()->musicOn = false;
    Audio::stopGameMusic();
    // The id is kept along with the track, so the music can still be stopped once the switch is on
    // again.
    EXPECT_EQ(Audio::gameMusicID, id);
    EXPECT_TRUE(AudioEngine::isPlaying(id));
}

TEST_F(AudioTest, GameAndMapMusicAreSeparate) {
    Audio::playStartMusic();
    Audio::playGameMusic();
    EXPECT_NE(Audio::startMusicID, Audio::gameMusicID);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 2u);
    Audio::stopGameMusic();
    EXPECT_EQ(AudioEngine::getPlayingCount(), 1u);
}

TEST_F(AudioTest, PreloadLogsEachTrack) {
    // The file has to go before preload runs. The search path holds only this folder, so no other
    // copy can be found and the log line for map ends in 0, while game ends in 1.
    std::filesystem::remove(dir_ + "/audio/map.mp3");
    engine::testing::LogCapture log;
    Audio::preload();
    EXPECT_EQ(log.count("preload audio game 1"), 1);
    EXPECT_EQ(log.count("preload audio map 0"), 1);
}

}  // namespace

}  // namespace vantile

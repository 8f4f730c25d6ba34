// The audio engine on SDL's silent driver under the harness's virtual clock: ids, finish
// callbacks when a sound's length has passed on that clock, loops, stop, pause and resume,
// volume, preload callbacks, missing and broken files, a device that cannot open, MP3
// decoding, and the header readers of the no-device mode. Test sounds are written here.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/detail/SoundLength.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestScreen.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioEngine;

// Low byte first, as WAV stores numbers: 0x1234 becomes 34 12 in hex.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV file of a soft sine tone.
std::vector<uint8_t> makeWav(double seconds, int rate = 22050, int channels = 1) {
    // Rounded, so that a product just under a whole number does not lose a frame. Half a second at
    // 22050 Hz is 11025 frames, or 22050 data bytes in mono.
    uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 leading bytes: the 44-byte header counts as 36, plus the
    // samples.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes. Adding a field means
    // changing this, the 36 above and the 44 used in the WavHeaders test.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    // Bytes per second, which turns a data size into a length: 22050 data bytes at 44100 bytes per
    // second last 0.5 s.
    put32(out, uint32_t(rate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        auto sample = static_cast<int16_t>(3000.0 * std::sin(i * 2.0 * engine::kPi * 440.0 / rate));
        // Channels are interleaved, and each gets the same sample. The cast to unsigned keeps the
        // bit pattern of negative samples.
        for (int c = 0; c < channels; ++c) put16(out, static_cast<uint16_t>(sample));
    }
    return out;
}

// Gives each test its own directory with two sounds, half.wav (0.5 s, mono) and long.wav (2 s,
// stereo), and a harness whose clock moves only when the test advances it. The engine is reached
// through static calls, so its state would carry over to the next test if TearDown did not end it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again for every test, because one of them changes the driver name. It must come
        // before the engine first opens its device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::setLogToStderr(false);
        dir_ = temp_.path();
        writeFile("half.wav", makeWav(0.5));
        writeFile("long.wav", makeWav(2.0, 44100, 2));
        harness_ = std::make_unique<engine::testing::Harness>(enginetest::kTestFrameSize,
                                                              enginetest::kTestDesignSize);
        harness_->runScene(engine::Scene::create());
    }
    void TearDown() override {
        AudioEngine::end();
        // A static switch: left on, it would take the device away from the tests that follow.
        AudioEngine::setNoDeviceForTesting(false);
        harness_.reset();
        engine::setLogToStderr(true);
    }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps sample bytes that look like line ends unchanged. The stream closes on
        // return, so the file is complete before a test plays it.
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    engine::testing::TempDir temp_{"vantile-audio"};
    fs::path dir_;
    std::unique_ptr<engine::testing::Harness> harness_;
};

TEST_F(AudioTest, OpensOnTheSilentDriver) {
    EXPECT_TRUE(AudioEngine::lazyInit());
    EXPECT_FALSE(AudioEngine::isSilent());
}

TEST_F(AudioTest, ASoundFinishesWhenItsLengthHasPassedOnTheClock) {
    std::vector<std::pair<int, std::string>> finished;
    int id = AudioEngine::play(path("half.wav"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(
        id, [&](int which, const std::string& file) { finished.emplace_back(which, file); });
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.5f, 0.01f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Playing);
    // Stops 0.05 s short of the end; the next advance brings the clock to 0.55 s, past it.
    harness_->advance(0.45);
    EXPECT_TRUE(finished.empty());
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.45f, 0.02f);
    harness_->advance(0.1);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, id);
    EXPECT_EQ(finished[0].second, path("half.wav"));
    // A finished id is retired: its state reads Invalid and it no longer counts as playing.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
    harness_->advance(1.0);
    EXPECT_EQ(finished.size(), 1u);  // once only
}

TEST_F(AudioTest, OverlappingSoundsGetTheirOwnIdsAndFinishInOrder) {
    std::vector<int> order;
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) {
        // Starts are 0.1 s apart and odd turns play the long sound, so the ends fall at 0.5, 2.1,
        // 0.7 and 2.3 s. At 0.4 s all four still play, at 0.85 s the first and third are done, and
        // at 2.85 s the rest are too.
        int id = AudioEngine::play(path(i % 2 ? "long.wav" : "half.wav"));
        ASSERT_GE(id, 0);
        for (int other : ids) EXPECT_NE(other, id);
        ids.push_back(id);
        AudioEngine::setFinishCallback(
            id, [&order](int which, const std::string&) { order.push_back(which); });
        harness_->advance(0.1);
    }
    EXPECT_EQ(AudioEngine::getPlayingCount(), 4u);
    harness_->advance(0.45);  // the two short ones are done
    EXPECT_EQ(order, (std::vector<int>{ids[0], ids[2]}));
    harness_->advance(2.0);
    EXPECT_EQ(order, (std::vector<int>{ids[0], ids[2], ids[1], ids[3]}));
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndStopCallsNoCallback) {
    int calls = 0;
    int music = AudioEngine::play(path("half.wav"), true, 0.6f);
    ASSERT_GE(music, 0);
    // Both sounds bump the same counter, so a single zero covers the loop's restarts and the
    // stopped effect.
    AudioEngine::setFinishCallback(music, [&](int, const std::string&) { ++calls; });
    int effect = AudioEngine::play(path("half.wav"));
    AudioEngine::setFinishCallback(effect, [&](int, const std::string&) { ++calls; });
    harness_->advance(0.1);
    // Stopped at 0.1 s, well before its natural end at 0.5 s; the 3 s that follow would reveal a
    // late callback.
    AudioEngine::stop(effect);
    harness_->advance(3.0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(AudioEngine::isPlaying(music));
    // The position wraps with each round: after 3.1 s a 0.5 s loop has made six full rounds and
    // stands near 0.1 s.
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), std::fmod(3.1f, 0.5f), 0.03f);
    AudioEngine::stop(music);
    EXPECT_EQ(AudioEngine::getState(music), AudioEngine::AudioState::Invalid);
    AudioEngine::stop(music);  // twice is harmless
    // An id that was not handed out in this test; stopping it must do nothing either.
    AudioEngine::stop(12345);
    EXPECT_EQ(calls, 0);
}

TEST_F(AudioTest, PausedTimeDoesNotCount) {
    bool done = false;
    int id = AudioEngine::play(path("half.wav"));
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { done = true; });
    harness_->advance(0.2);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::Paused);
    // Four times the sound's length passes while paused. Played time is 0.2 s before and 0.25 s
    // after, 0.45 s in all, so the sound is still unfinished until the last 0.1 s.
    harness_->advance(2.0);
    EXPECT_FALSE(done);
    AudioEngine::resumeAll();
    harness_->advance(0.25);
    EXPECT_FALSE(done);
    harness_->advance(0.1);
    EXPECT_TRUE(done);
}

TEST_F(AudioTest, OneSoundPausesAlone) {
    int a = AudioEngine::play(path("half.wav"));
    int b = AudioEngine::play(path("half.wav"));
    // Paused before any time has passed, so after resuming it needs its full 0.5 s, which the
    // second advance of 0.6 s covers.
    AudioEngine::pause(a);
    harness_->advance(0.6);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioEngine::AudioState::Invalid);
    AudioEngine::resume(a);
    harness_->advance(0.6);
    EXPECT_EQ(AudioEngine::getState(a), AudioEngine::AudioState::Invalid);
}

TEST_F(AudioTest, VolumeIsClamped) {
    int id = AudioEngine::play(path("long.wav"), false, 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
    AudioEngine::setVolume(id, 3.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
    AudioEngine::setVolume(id, -1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
    // An id without a sound reads as volume 0 instead of failing.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(-1), 0.0f);
}

TEST_F(AudioTest, PreloadReportsThroughItsCallback) {
    std::vector<bool> results;
    AudioEngine::preload(path("half.wav"), [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload(path("half.wav"), [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload(path("missing.mp3"), [&](bool ok) { results.push_back(ok); });
    // No time is advanced before this check, so the callbacks must have run by the time the
    // preload calls return, in the order of the calls. A file already cached reports true again
    // without a second entry, and a failed one leaves no entry.
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(AudioEngine::getCachedCount(), 1u);
    AudioEngine::uncache(path("half.wav"));
    EXPECT_EQ(AudioEngine::getCachedCount(), 0u);
}

TEST_F(AudioTest, MissingAndBrokenFilesGiveTheInvalidIdAndOneLine) {
    // Starts like a WAV file but breaks off after 7 bytes, before the header is complete.
    writeFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    for (const char* name : {"missing.mp3", "broken.wav"}) {
        engine::testing::LogCapture capture;
        EXPECT_EQ(AudioEngine::play(path(name)), AudioEngine::kInvalidAudioId) << name;
        // The second try must fail in the same way yet stay quiet: the capture, new for each file,
        // expects one line for both tries together.
        EXPECT_EQ(AudioEngine::play(path(name)), AudioEngine::kInvalidAudioId) << name;
        EXPECT_EQ(capture.count("AUDIO:"), 1) << name;
    }
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
}

TEST_F(AudioTest, FinishCallbacksMayPlayTheNextSound) {
    // Starts as the invalid id, so the check for a valid one fails if the callback never ran.
    int second = AudioEngine::kInvalidAudioId;
    int id = AudioEngine::play(path("half.wav"));
    AudioEngine::setFinishCallback(
        id, [&](int, const std::string&) { second = AudioEngine::play(path("half.wav")); });
    // The first sound ends near 0.5 s and its callback starts the second, which has played only
    // about 0.1 s here and so is still running.
    harness_->advance(0.6);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, id);
    EXPECT_TRUE(AudioEngine::isPlaying(second));
}

TEST_F(AudioTest, MoreSoundsThanChannelsAreStillTimed) {
    int done = 0;
    // Started without advancing the clock, so the 40 sounds share one start time and are all due
    // by 0.6 s, whether or not they can be heard.
    for (int i = 0; i < 40; ++i) {
        int id = AudioEngine::play(path("half.wav"));
        ASSERT_GE(id, 0);
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++done; });
    }
    harness_->advance(0.6);
    EXPECT_EQ(done, 40);
}

TEST_F(AudioTest, ADeviceThatCannotOpenFallsBackToTheSilentDriver) {
    // Replaces the name from SetUp before the engine opens its device; SetUp puts the silent
    // driver back for the next test.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::testing::LogCapture capture;
    // Initialisation still succeeds, and the fallback is reported by exactly one line.
    EXPECT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(capture.count("AUDIO:"), 1);
    bool done = false;
    int id = AudioEngine::play(path("half.wav"));
    ASSERT_GE(id, 0);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { done = true; });
    harness_->advance(0.6);
    EXPECT_TRUE(done);
}

TEST_F(AudioTest, WithNoDeviceAtAllSoundsAreStillTimed) {
    // Ends the engine first, so that the next lazyInit starts afresh and meets the switch.
    AudioEngine::end();
    AudioEngine::setNoDeviceForTesting(true);
    // False here does not mean unusable: play still gives valid ids, and the clock still finishes
    // the sounds.
    EXPECT_FALSE(AudioEngine::lazyInit());
    EXPECT_TRUE(AudioEngine::isSilent());
    std::vector<int> done;
    int a = AudioEngine::play(path("half.wav"));
    int b = AudioEngine::play(path("long.wav"), false, 0.5f);
    int loop = AudioEngine::play(path("half.wav"), true);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(loop, 0);
    EXPECT_NEAR(AudioEngine::getDuration(a), 0.5f, 1e-3f);  // read from the header
    EXPECT_NEAR(AudioEngine::getDuration(b), 2.0f, 1e-3f);
    for (int id : {a, b, loop})
        AudioEngine::setFinishCallback(
            id, [&done](int which, const std::string&) { done.push_back(which); });
    harness_->advance(0.3);
    // The long sound has played 0.3 s. The 2 s pause does not count, and 1.75 s more make 2.05 s,
    // just past its length. The short one ends at 0.5 s, during the pause, and the loop never
    // reports.
    AudioEngine::pause(b);
    harness_->advance(2.0);
    EXPECT_EQ(done, (std::vector<int>{a}));
    AudioEngine::resume(b);
    harness_->advance(1.75);
    EXPECT_EQ(done, (std::vector<int>{a, b}));
    EXPECT_TRUE(AudioEngine::isPlaying(loop));
    // Neither a RIFF header nor an 0xff byte that could begin an MP3 frame, so no length can be
    // read and there is nothing to time.
    writeFile("noise.bin", std::vector<uint8_t>(300, 0x42));
    EXPECT_EQ(AudioEngine::play(path("noise.bin")), AudioEngine::kInvalidAudioId);
}

TEST_F(AudioTest, DecodesMp3) {
    // The configure step found lame (the art generator encodes its sounds with it too).
    writeFile("tone.wav", makeWav(1.5, 44100, 1));
    // The quotes keep a path with spaces as one argument.
    std::string cmd = std::string(VANTILE_LAME) + " --quiet -b 64 '" + path("tone.wav") + "' '" +
                      path("tone.mp3") + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int id = AudioEngine::play(path("tone.mp3"));
    ASSERT_GE(id, 0);
    // MP3 holds whole frames of 1152 samples, about 26 ms each at 44.1 kHz, plus encoder padding,
    // hence the wider tolerance.
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.5f, 0.1f);
    // The header reader of the no-device mode agrees.
    std::ifstream in(path("tone.mp3"), std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NEAR(engine::detail::mp3Duration(bytes), 1.5, 0.1);
}

// --- Header readers ------------------------------------------------------------------

TEST(SoundLength, WavHeaders) {
    EXPECT_NEAR(engine::detail::wavDuration(makeWav(0.5)), 0.5, 1e-4);
    EXPECT_NEAR(engine::detail::wavDuration(makeWav(1.25, 44100, 2)), 1.25, 1e-4);
    std::vector<uint8_t> truncated = makeWav(1.0);
    // Keeps the 44-byte header and 22050 of the 44100 sample bytes. The header still claims the
    // full second, so 0.5 shows that the bytes present decide.
    truncated.resize(44 + 22050);  // half the samples are missing
    EXPECT_NEAR(engine::detail::wavDuration(truncated), 0.5, 1e-4);
    // A negative result means that no length could be read; zero would look like an empty sound.
    EXPECT_LT(engine::detail::wavDuration({}), 0.0);
    EXPECT_LT(engine::detail::wavDuration({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}),
              0.0);
    std::vector<uint8_t> noFormat = makeWav(0.5);
    // Byte 12 is the first letter after the 12 bytes of RIFF, size and WAVE.
    noFormat[12] = 'x';  // the fmt chunk renamed: no byte rate before the data
    EXPECT_LT(engine::detail::wavDuration(noFormat), 0.0);
}

TEST(SoundLength, Mp3FrameHeaders) {
    // One MPEG-1 layer III frame header: 128 kbit/s, 44.1 kHz, stereo; a second of data.
    std::vector<uint8_t> bytes(16000, 0);
    bytes[0] = 0xff;
    bytes[1] = 0xfb;
    // The high four bits pick the bit rate and the next two the sample rate.
    bytes[2] = 0x90;
    bytes[3] = 0x00;
    // 16000 bytes are 128000 bits, which at 128 kbit/s last exactly one second.
    EXPECT_NEAR(engine::detail::mp3Duration(bytes), 1.0, 1e-6);
    // Behind an ID3 tag of 100 bytes.
    std::vector<uint8_t> tagged(110 + bytes.size(), 0);
    // The last four bytes hold the tag's size, 7 bits in each, without the 10-byte tag header. So
    // the audio begins at 10 + 100 = 110.
    const uint8_t tag[10] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 100};
    std::copy(tag, tag + 10, tagged.begin());
    std::copy(bytes.begin(), bytes.end(), tagged.begin() + 110);
    EXPECT_NEAR(engine::detail::mp3Duration(tagged), 1.0, 1e-6);
    // No byte is 0xff, so no frame can be found; the single byte below is too short for a 4-byte
    // frame header.
    EXPECT_LT(engine::detail::mp3Duration(std::vector<uint8_t>(500, 0x55)), 0.0);
    EXPECT_LT(engine::detail::mp3Duration({0xff}), 0.0);
}

}  // namespace

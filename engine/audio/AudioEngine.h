#pragma once
// AudioEngine: the game's sound effects and music over SDL2_mixer. Every file (WAV, MP3, OGG:
// whatever the mixer decodes) is decoded once into memory and played on a mixer channel;
// music is a looping sound like any other, so any number of tracks and effects play at once.
//
// Timing is our own: each playing sound remembers when it started on the engine clock and
// how long it is, so it finishes (and its finish callback runs) when its length has passed on
// that clock, whatever the device does. Under the test harness's virtual clock a sound ends
// exactly when virtual time says so, with the dummy driver or no device at all. The check
// runs once a frame from the director's scheduler (registered on first use) and whenever
// update() is called.
//
// When no audio device opens, the engine logs one line, falls back to SDL's silent driver,
// and if even that fails keeps working without sound: ids, lengths (read from the files'
// headers), pauses and finish callbacks behave the same.
//
// Everything runs on the main thread. All operations are static.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

class AudioEngine {
public:
    // What play() returns when it cannot play; never a valid id.
    static constexpr int kInvalidAudioId = -1;

    enum class AudioState {
        Invalid,  // unknown id, stopped, or finished
        Playing,
        Paused,
    };

    // Called with true when the file was decoded (or already was), false when it is missing
    // or cannot be decoded.
    using PreloadCallback = std::function<void(bool)>;
    // Called once when a sound reaches its end (never for a stopped or looping sound), with
    // its id and the file name given to play().
    using FinishCallback = std::function<void(int, const std::string&)>;

    // Opens the mixer (done by the first call that needs it). False when no device, not even
    // the silent one, opened: the engine then runs in silent bookkeeping mode.
    static bool lazyInit();
    // Stops every sound, frees the decoded sounds and closes the device. The next call opens
    // it again (tests call this between cases).
    static void end();
    // True when sounds are only counted, not mixed (no device opened).
    [[nodiscard]] static bool isSilent();
    // Tests: from the next opening on, behave as if no device at all could open (true), or
    // open normally again (false). Call end() first.
    static void setNoDeviceForTesting(bool noDevice);

    // Decodes a file (found through the search paths) ahead of time, then calls the callback
    // (before returning).
    static void preload(const std::string& file, const PreloadCallback& callback = {});
    // Forgets a decoded file (sounds playing it are stopped first) or all of them.
    static void uncache(const std::string& file);
    static void uncacheAll();

    // Starts a sound: loop repeats it until stopped, volume 0..1. Returns its id (0, 1, 2...,
    // never reused) or kInvalidAudioId (one log line) when the file is missing or cannot be
    // decoded.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f);
    // Stops a sound; its finish callback is not called. Unknown ids are ignored.
    static void stop(int audioId);
    static void stopAll();
    // Pauses or resumes one sound (its time stands still while paused).
    static void pause(int audioId);
    static void resume(int audioId);
    // Pauses every playing sound / resumes every paused one (going to the background).
    static void pauseAll();
    static void resumeAll();

    // Volume of a playing sound, 0..1 (clamped).
    static void setVolume(int audioId, float volume);
    [[nodiscard]] static float getVolume(int audioId);
    // Replaces the finish callback of a playing sound (empty removes it).
    static void setFinishCallback(int audioId, const FinishCallback& callback);

    [[nodiscard]] static AudioState getState(int audioId);
    [[nodiscard]] static bool isPlaying(int audioId) {
        return getState(audioId) == AudioState::Playing;
    }
    // Length of the sound in seconds, -1 for an unknown id.
    [[nodiscard]] static float getDuration(int audioId);
    // Seconds played (within the current loop for looping sounds), -1 for an unknown id.
    [[nodiscard]] static float getCurrentTime(int audioId);
    // Sounds playing or paused.
    [[nodiscard]] static size_t getPlayingCount();
    // Decoded files held in memory.
    [[nodiscard]] static size_t getCachedCount();

    // Ends the sounds whose time is up on the engine clock and calls their finish callbacks.
    static void update();
};

}  // namespace engine

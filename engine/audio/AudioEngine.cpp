#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/detail/SoundLength.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {

namespace {

// Sets both the number of mixer channels allocated in lazyInit() and the size of channelOwner, so
// a channel number below it is a valid index there.
constexpr int kChannels = 32;  // sounds mixed at once; more are only counted
constexpr const char* kTickKey = "AudioEngine";

// A decoded file.
struct Sound {
    Mix_Chunk* chunk = nullptr;  // nullptr in silent mode
    double length = 0.0;         // seconds
};

// One play() call, from start to finish or stop.
struct Instance {
    std::string file;  // as given to play()
    std::string path;  // full path, the cache key
    int channel = -1;  // mixer channel while it owns one
    bool loop = false;
    float volume = 1.0f;
    double length = 0.0;
    double start = 0.0;        // clock time at play()
    double pausedAt = -1.0;    // clock time of the pause, -1 when not paused
    double pausedTotal = 0.0;  // seconds spent paused before the current pause
    AudioEngine::FinishCallback onFinish;
};

// Open also covers SDL's dummy driver, which mixes without being heard. Silent means that neither
// attempt opened, so sounds have a length but no chunk.
enum class DeviceState { Closed, Open, Silent };

// channelOwner and Instance::channel point at each other: releaseChannel() and play() must change
// both sides together. nextId is not reset by end(), so an id kept from before cannot name a later
// sound.
struct State {
    DeviceState device = DeviceState::Closed;
    bool noDevice = false;  // tests: pretend that no device opens
    bool sdlAudioStarted = false;
    int frequency = 44100;
    int channels = 2;
    int bytesPerSample = 2;
    std::map<std::string, Sound> sounds;  // full path -> decoded
    std::map<int, Instance> playing;      // id -> instance
    std::vector<int> channelOwner = std::vector<int>(kChannels, AudioEngine::kInvalidAudioId);
    int nextId = 0;
    std::map<std::string, bool> reported;  // files whose failure was logged
};

State& state() {
    static State s;
    return s;
}

double clockNow() {
    return getClock().monotonic();
}

// Seconds played without the pauses. Started at 10, paused at 13 and resumed at 15, a sound has
// pausedTotal 2, so at clock 18 it has played 6 seconds. During the pause the end point is frozen
// at 13, giving 3 whatever the clock says.
double elapsed(const Instance& inst) {
    double until = inst.pausedAt >= 0.0 ? inst.pausedAt : clockNow();
    return std::max(0.0, until - inst.start - inst.pausedTotal);
}

// The format must take two strings, so callers without a detail pass an empty one. The key's
// prefix keeps a missing file and a failed decode apart, and end() clears the keys, which lets the
// warnings appear again.
void logOnce(const std::string& key, const char* fmt, const std::string& what, const char* detail) {
    State& s = state();
    if (s.reported[key]) return;
    s.reported[key] = true;
    log(LogLevel::Warn, fmt, what.c_str(), detail);
}

// The sound library's own complaints (ALSA prints every failed step of opening a missing
// card to standard error): off, so that a machine without a sound device hears it once, in
// the line below. ALSA is the library SDL loads itself; it is looked up, not linked.
void quietSoundLibrary(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

void silenceSoundLibrary() {
#ifdef __EMSCRIPTEN__
    return;  // a browser's sound has no such library (and a page loads none)
#endif
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(quietSoundLibrary);
    // Kept loaded: SDL opens the same library, and the handler must stay.
}

// Opens the mixer on the configured device, else on SDL's silent driver (which still
// decodes, so lengths come from the decoded data). Logs one line when the real device fails.
bool openDevice() {
    State& s = state();
    auto tryOpen = [&s]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        s.sdlAudioStarted = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.sdlAudioStarted = false;
        return false;
    };
    silenceSoundLibrary();
    if (tryOpen()) return true;
    std::string reason = SDL_GetError();
    // Overrides the driver named by the environment for this one attempt, then lets the
    // environment rule again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool ok = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (ok)
        log(LogLevel::Warn, "AUDIO: cannot open the sound device (%s), playing silently",
            reason.c_str());
    else
        log(LogLevel::Warn, "AUDIO: no sound device (%s), sounds are only timed", reason.c_str());
    return ok;
}

// Keeps the once-a-frame check registered with the director's scheduler (a director reset
// between tests drops it, so it is checked on every call).
void ensureTick() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) return;
    // The address of the static State serves as the scheduler target: it is the same for the whole
    // run, so end() can unschedule with it.
    State* target = &state();
    if (scheduler->isScheduled(kTickKey, target)) return;
    scheduler->schedule([](float) { AudioEngine::update(); }, target, 0.0f,
                        Scheduler::kRepeatForever, 0.0f, false, kTickKey);
}

// The decoded sound of a file, decoding it on first use; nullptr when it cannot be had.
const Sound* soundFor(const std::string& file, std::string& pathOut) {
    State& s = state();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    pathOut = path;
    if (path.empty()) {
        logOnce("missing:" + file, "AUDIO: sound file \"%s\" not found%s", file, "");
        return nullptr;
    }
    auto it = s.sounds.find(path);
    if (it != s.sounds.end()) return &it->second;
    Sound sound;
    if (s.device == DeviceState::Open) {
        // Decoded from bytes the bounded reader gave: never a pipe or a device.
        const std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        SDL_RWops* rw = bytes.empty()
                            ? nullptr
                            : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        sound.chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!sound.chunk) {
            logOnce("decode:" + path, "AUDIO: cannot decode \"%s\" (%s)", file, Mix_GetError());
            return nullptr;
        }
        double frames = static_cast<double>(sound.chunk->alen) / (s.bytesPerSample * s.channels);
        sound.length = frames / s.frequency;
    } else {
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
        double length = detail::wavDuration(bytes);
        if (length < 0.0) length = detail::mp3Duration(bytes);
        if (length < 0.0) {
            logOnce("decode:" + path, "AUDIO: cannot read the length of \"%s\"%s", file, "");
            return nullptr;
        }
        sound.length = length;
    }
    return &s.sounds.emplace(path, sound).first->second;
}

// The owner check keeps an instance from halting a channel that has since passed to another sound.
// Calling it again is harmless, because the channel is -1 afterwards.
void releaseChannel(int id, Instance& inst, bool halt) {
    State& s = state();
    if (inst.channel >= 0 && s.channelOwner[inst.channel] == id) {
        if (halt && s.device == DeviceState::Open) Mix_HaltChannel(inst.channel);
        s.channelOwner[inst.channel] = AudioEngine::kInvalidAudioId;
    }
    inst.channel = -1;
}

Instance* find(int id) {
    auto& playing = state().playing;
    auto it = playing.find(id);
    return it == playing.end() ? nullptr : &it->second;
}

bool ownsChannel(int id, const Instance& inst) {
    return inst.channel >= 0 && state().channelOwner[inst.channel] == id &&
           state().device == DeviceState::Open;
}

}  // namespace

bool AudioEngine::lazyInit() {
    State& s = state();
    // Silent is kept until end(), so a failed opening is not repeated on each call.
    if (s.device != DeviceState::Closed) return s.device == DeviceState::Open;
    if (!s.noDevice && openDevice()) {
        s.device = DeviceState::Open;
        Uint16 format = AUDIO_S16SYS;
        // The device may open with other values than requested, and soundFor() divides by these
        // three, hence the fallback when one is not positive.
        Mix_QuerySpec(&s.frequency, &format, &s.channels);
        s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
        if (s.frequency <= 0 || s.channels <= 0 || s.bytesPerSample <= 0) {
            s.frequency = 44100;
            s.channels = 2;
            s.bytesPerSample = 2;
        }
        Mix_AllocateChannels(kChannels);
    } else {
        s.device = DeviceState::Silent;
    }
    return s.device == DeviceState::Open;
}

void AudioEngine::end() {
    State& s = state();
    if (Scheduler* scheduler = Director::getInstance()->getScheduler())
        scheduler->unschedule(kTickKey, &s);
    if (s.device == DeviceState::Open) {
        // Playback stops before the chunks it reads are freed, and the chunks are freed before the
        // mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [path, sound] : s.sounds)
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (s.sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sounds.clear();
    s.playing.clear();
    std::fill(s.channelOwner.begin(), s.channelOwner.end(), kInvalidAudioId);
    s.reported.clear();
    s.sdlAudioStarted = false;
    s.device = DeviceState::Closed;
}

void AudioEngine::setNoDeviceForTesting(bool noDevice) {
    // Read only when lazyInit() finds the device closed, so an already open device is unaffected.
    state().noDevice = noDevice;
}

bool AudioEngine::isSilent() {
    lazyInit();
    return state().device != DeviceState::Open;
}

void AudioEngine::preload(const std::string& file, const PreloadCallback& callback) {
    lazyInit();
    std::string path;
    bool ok = soundFor(file, path) != nullptr;
    if (callback) callback(ok);
}

void AudioEngine::uncache(const std::string& file) {
    State& s = state();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    auto it = s.sounds.find(path);
    if (it == s.sounds.end()) return;
    // The ids are collected first because stop() erases from the table being walked. Matching by
    // full path also catches sounds started under another name for the same file.
    std::vector<int> users;
    for (auto& [id, inst] : s.playing)
        if (inst.path == path) users.push_back(id);
    for (int id : users) stop(id);
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    s.sounds.erase(it);
}

void AudioEngine::uncacheAll() {
    State& s = state();
    stopAll();
    for (auto& [path, sound] : s.sounds)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    s.sounds.clear();
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    lazyInit();
    ensureTick();
    State& s = state();
    std::string path;
    const Sound* sound = soundFor(file, path);
    if (!sound) return kInvalidAudioId;
    // Taken only after the sound was found, so a failed play() uses up no id.
    int id = s.nextId++;
    Instance inst;
    inst.file = file;
    inst.path = path;
    inst.loop = loop;
    // std::clamp would let a NaN through, so any volume that is not finite becomes 1.
    inst.volume = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    inst.length = sound->length;
    // Read after decoding, so the time spent loading does not count as played.
    inst.start = clockNow();
    if (sound->chunk) {
        // The mixer picks a free channel and repeats without end for -1, or plays once for 0.
        int channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
        if (channel >= 0 && channel < kChannels) {
            // The device may have ended a sound our clock still counts: that one loses the
            // channel but keeps its timing.
            int previous = s.channelOwner[channel];
            // A channel without an owner holds -1, which find() does not know because ids start at
            // 0.
            if (Instance* old = find(previous)) old->channel = -1;
            s.channelOwner[channel] = id;
            inst.channel = channel;
            Mix_Volume(channel, static_cast<int>(std::lround(inst.volume * MIX_MAX_VOLUME)));
        } else if (channel >= kChannels) {
            // channelOwner has no slot for such a channel, so it is halted and the sound is only
            // timed.
            Mix_HaltChannel(channel);
        }
        // No free channel: the sound is timed but not heard.
    }
    s.playing.emplace(id, std::move(inst));
    return id;
}

void AudioEngine::stop(int audioId) {
    Instance* inst = find(audioId);
    if (!inst) return;
    releaseChannel(audioId, *inst, true);
    state().playing.erase(audioId);
}

void AudioEngine::stopAll() {
    State& s = state();
    // Releases in place instead of calling stop(), whose erase would invalidate this loop.
    for (auto& [id, inst] : s.playing) releaseChannel(id, inst, true);
    s.playing.clear();
}

void AudioEngine::pause(int audioId) {
    Instance* inst = find(audioId);
    if (!inst || inst->pausedAt >= 0.0) return;
    inst->pausedAt = clockNow();
    if (ownsChannel(audioId, *inst)) Mix_Pause(inst->channel);
}

void AudioEngine::resume(int audioId) {
    Instance* inst = find(audioId);
    if (!inst || inst->pausedAt < 0.0) return;
    // Adds this pause to the earlier ones; the lower bound of 0 covers a clock that has moved
    // backwards.
    inst->pausedTotal += std::max(0.0, clockNow() - inst->pausedAt);
    inst->pausedAt = -1.0;
    if (ownsChannel(audioId, *inst)) Mix_Resume(inst->channel);
}

void AudioEngine::pauseAll() {
    for (auto& [id, inst] : state().playing) pause(id);
}

void AudioEngine::resumeAll() {
    ensureTick();
    for (auto& [id, inst] : state().playing) resume(id);
}

void AudioEngine::setVolume(int audioId, float volume) {
    Instance* inst = find(audioId);
    if (!inst) return;
    inst->volume = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    if (ownsChannel(audioId, *inst))
        Mix_Volume(inst->channel, static_cast<int>(std::lround(inst->volume * MIX_MAX_VOLUME)));
}

float AudioEngine::getVolume(int audioId) {
    Instance* inst = find(audioId);
    return inst ? inst->volume : 0.0f;
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback) {
    ensureTick();
    if (Instance* inst = find(audioId)) inst->onFinish = callback;
}

// A sound past its length still counts as Playing until update() removes it.
AudioEngine::AudioState AudioEngine::getState(int audioId) {
    Instance* inst = find(audioId);
    if (!inst) return AudioState::Invalid;
    return inst->pausedAt >= 0.0 ? AudioState::Paused : AudioState::Playing;
}

float AudioEngine::getDuration(int audioId) {
    Instance* inst = find(audioId);
    return inst ? static_cast<float>(inst->length) : -1.0f;
}

float AudioEngine::getCurrentTime(int audioId) {
    Instance* inst = find(audioId);
    if (!inst) return -1.0f;
    double t = elapsed(*inst);
    // With a length of 2, an elapsed 5 gives 1 in a loop, while a sound that plays once stays at 2
    // until update() removes it. The length check avoids a remainder by zero.
    if (inst->loop && inst->length > 0.0) t = std::fmod(t, inst->length);
    if (!inst->loop) t = std::min(t, inst->length);
    return static_cast<float>(t);
}

size_t AudioEngine::getPlayingCount() {
    return state().playing.size();
}

size_t AudioEngine::getCachedCount() {
    return state().sounds.size();
}

void AudioEngine::update() {
    State& s = state();
    std::vector<std::pair<int, Instance>> finished;
    for (auto it = s.playing.begin(); it != s.playing.end();) {
        Instance& inst = it->second;
        if (!inst.loop && inst.pausedAt < 0.0 && elapsed(inst) >= inst.length) {
            releaseChannel(it->first, inst, true);
            // Moved out before the erase destroys the entry, so the callback and file name
            // survive. By the time the callback runs, its id is already Invalid to getState().
            finished.emplace_back(it->first, std::move(inst));
            it = s.playing.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run after the table is settled: they may play or stop other sounds.
    for (auto& [id, inst] : finished)
        if (inst.onFinish) inst.onFinish(id, inst.file);
}

}  // namespace engine

/*
 * Builds each sound by running shell commands: sox writes WAV pieces into a working folder and
 * lame turns the finished WAV into an MP3. makeSound is the way in and takes one of three routes
 * by name: a one-line synth recipe, a short melody from line() with reverb added, or a whole loop
 * from music(), which lays melody, bass, chord pads and optional hats over one another. The steps
 * hand their results on only as files at agreed paths, so their order matters, and the first step
 * that fails ends the job with false. Commands go through run(), which also logs a failure.
 */
#include "tools/artgen/Sound.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace artgen {

namespace fs = std::filesystem;

namespace {

std::string quote(const std::string& path) {
    std::string q;
    q.reserve(path.size() + 2);
    q.push_back('\'');
    q.append(path);
    q.push_back('\'');
    return q;
}

// Appends " 'path'" to a command line.
void addArg(std::string& cmd, const std::string& path) {
    cmd.push_back(' ');
    cmd.append(quote(path));
}

// Takes the command by value because it edits its own copy: "sox -n x" becomes "sox -R -n x",
// while a lame command stays as it is. The tool's own error output is discarded, so the log line
// with the status and the edited command is what remains to trace a failure.
bool run(std::string cmd) {
    // sox's noise and dither take their seed from the clock unless -R asks for repeatable
    // output; the generator's output must not change between builds.
    if (cmd.rfind("sox ", 0) == 0) cmd.insert(4, "-R ");
    int rc = std::system((cmd + " 2>/dev/null").c_str());
    if (rc != 0) std::fprintf(stderr, "ARTGEN: command failed (%d): %s\n", rc, cmd.c_str());
    return rc == 0;
}

// One format for each synthesised piece, because sox joins files only when their sample rate and
// channel count agree.
constexpr const char* kSampleFormat = "-r 44100 -c 1 -b 16";

// One synthesised piece: "synth" arguments plus effects, into a WAV file.
bool synth(const std::string& out, const std::string& args) {
    return run(std::string("sox -n ") + kSampleFormat + " " + quote(out) + " " + args);
}

// Lengths are in beats, not seconds. line() multiplies them by the length of a beat, so the tempo
// can change without touching the notes.
struct Note {
    const char* pitch;  // sox note name, or "" for a rest
    double beats;
};

// A melody line rendered note by note and joined.
bool line(const std::string& dir, const std::string& name, const std::vector<Note>& notes,
          double beat, const std::string& voice, const std::string& effects) {
    // Kept in note order, since sox joins its inputs in the order they are named.
    std::vector<std::string> parts;
    for (size_t i = 0; i < notes.size(); ++i) {
        std::string part = (fs::path(dir) / (name + "_" + std::to_string(i) + ".wav")).string();
        double len = notes[i].beats * beat;
        std::ostringstream a;
        if (*notes[i].pitch == 0) {
            // "sox -n" reads endless silence, so trim cuts a rest of the exact length. A rest
            // needs a real file: without it the later notes would move forward and fall out of
            // step with the other parts.
            a << "trim 0 " << len;
        } else {
            // The fade-out takes 60% of the note but at most 0.25 s: a 0.25 s note fades over 0.15
            // s, a 1 s note over 0.25 s. Each note starts and ends in silence, so the joins do not
            // click.
            a << "synth " << len << " " << voice << " " << notes[i].pitch << " fade q 0.01 " << len
              << " " << std::min(0.25, len * 0.6) << " " << effects;
        }
        if (!synth(part, a.str())) return false;
        parts.push_back(part);
    }
    std::string cmd = "sox";
    for (const std::string& p : parts) addArg(cmd, p);
    cmd += " " + quote((fs::path(dir) / (name + ".wav")).string());
    return run(cmd);
}

// Makes the target folder before lame runs, as lame writes only into a folder that exists.
bool encode(const std::string& wav, const std::string& mp3, int kbps) {
    fs::create_directories(fs::path(mp3).parent_path());
    return run("lame --quiet -b " + std::to_string(kbps) + " " + quote(wav) + " " + quote(mp3));
}

// Loops: [a b] repeated twice, reverb over both, the second copy kept, edges faded by a few
// milliseconds so a player that pads the file hears no click.
bool music(const std::string& name, const std::string& dir, const std::string& mp3, double beat,
           const std::vector<Note>& melody, const std::vector<Note>& bass,
           const std::vector<std::vector<const char*>>& chords, double chordBeats,
           const std::string& leadVoice, bool hats) {
    std::string mel = name + "_mel", bas = name + "_bass", hat = name + "_hats";
    if (!line(dir, mel, melody, beat, leadVoice, "gain -8")) return false;
    if (!line(dir, bas, bass, beat, "triangle", "gain -6 lowpass 900")) return false;
    // Pad: each chord's tones mixed, chords joined.
    std::vector<std::string> chordFiles;
    // Each chord sounds for chordBeats beats, so the number of chords times chordBeats has to
    // match the melody: both tunes use 4 * 8 = 32 beats. A tone that fails stops the whole piece.
    for (size_t c = 0; c < chords.size(); ++c) {
        std::vector<std::string> tones;
        for (size_t t = 0; t < chords[c].size(); ++t) {
            std::string f = (fs::path(dir) /
                             (name + "_pad" + std::to_string(c) + "_" + std::to_string(t) + ".wav"))
                                .string();
            std::ostringstream a;
            double len = chordBeats * beat;
            a << "synth " << len << " sine " << chords[c][t] << " fade q 0.3 " << len
              << " 0.4 gain -18";
            if (!synth(f, a.str())) return false;
            tones.push_back(f);
        }
        std::string out = (fs::path(dir) / (name + "_pad" + std::to_string(c) + ".wav")).string();
        std::string cmd = "sox -m";
        for (const std::string& t : tones) addArg(cmd, t);
        if (!run(cmd + " " + quote(out))) return false;
        chordFiles.push_back(out);
    }
    std::string pad = (fs::path(dir) / (name + "_pad.wav")).string();
    std::string cmd = "sox";
    for (const std::string& f : chordFiles) addArg(cmd, f);
    if (!run(cmd + " " + quote(pad))) return false;
    std::string once = (fs::path(dir) / (name + "_once.wav")).string();
    auto p = [&](const std::string& n) { return quote((fs::path(dir) / (n + ".wav")).string()); };
    std::string mixIn = p(mel) + " " + p(bas) + " " + quote(pad);
    if (hats) {
        // Soft hi-hats on every half beat.
        double beats = 0;
        for (const Note& n : melody) beats += n.beats;
        // Two half-beat ticks for each beat of the melody, so 32 beats give 64 ticks. The pitch is
        // only there to be non-empty, because line() would take an empty one for a rest.
        std::vector<Note> ticks(static_cast<size_t>(beats * 2), Note{"C4", 0.5});
        if (!line(dir, hat, ticks, beat, "whitenoise", "gain -16 highpass 7000")) return false;
        mixIn += " " + p(hat);
    }
    if (!run("sox -m " + mixIn + " " + quote(once))) return false;
    std::string twice = (fs::path(dir) / (name + "_twice.wav")).string();
    if (!run("sox " + quote(once) + " " + quote(once) + " " + quote(twice) + " reverb 35 50 60"))
        return false;
    double length = 0;
    // The loop's length comes from the melody alone, so bass and pads must add up to the same
    // number of beats. For the game tune it is 32 * 0.5 = 16 s, and the trim below keeps seconds
    // 16 to 32 of the doubled file, where the first copy's reverb is already sounding.
    for (const Note& n : melody) length += n.beats * beat;
    std::string loop = (fs::path(dir) / (name + "_loop.wav")).string();
    std::ostringstream trim;
    trim << "sox " << quote(twice) << " " << quote(loop) << " trim " << length << " " << length
         << " fade t 0.004 " << length << " 0.004 gain -n -1.5";
    if (!run(trim.str())) return false;
    return encode(loop, mp3, 128);
}

}  // namespace

bool makeSound(const std::string& name, const std::string& outDir, const std::string& workDir) {
    std::string dir = (fs::path(workDir) / ("sound_" + name)).string();
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string wav = (fs::path(dir) / (name + ".wav")).string();
    std::string mp3 = (fs::path(outDir) / "audio" / (name + ".mp3")).string();
    // Every effect ends in a fade and "gain -n -1": normalised to -1 dBFS, never clipped.
    const std::string norm = " gain -n -1";
    // Stays empty when the name has no one-line recipe. That is the signal to go on to the
    // melodies and music loops further down.
    std::string args;
    if (name == "button_down")
        args = "synth 0.09 sine 1100-700 fade q 0.002 0.09 0.06";
    else if (name == "prize")
        args = "synth 0.7 pluck C5 pluck E5 pluck G5 remix 1-3 fade q 0.005 0.7 0.4 reverb 40";
    else if (name == "star1")
        args = "synth 0.6 pluck E5 fade q 0.003 0.6 0.45 reverb 30";
    else if (name == "star2")
        args = "synth 0.6 pluck G5 fade q 0.003 0.6 0.45 reverb 30";
    else if (name == "star3")
        args = "synth 0.8 pluck C6 pluck G5 remix 1-2 fade q 0.003 0.8 0.6 reverb 40";
    else if (name == "txt")
        args = "synth 0.45 sine 700-2200 tremolo 18 60 fade q 0.01 0.45 0.25 reverb 30";
    else if (name == "match")
        args = "synth 0.16 sine 520-980 fade q 0.003 0.16 0.1";
    else if (name == "no_match")
        args = "synth 0.22 square 190-150 lowpass 1200 tremolo 14 80 fade q 0.005 0.22 0.08";
    else if (name == "move")
        args = "synth 0.18 pinknoise sinc 600-3500 fade q 0.03 0.18 0.12";
    else if (name == "powerup_line")
        args = "synth 0.38 sawtooth 1900-220 lowpass 5000 fade q 0.005 0.38 0.2";
    else if (name == "bomb")
        args = "synth 0.9 brownnoise lowpass 500 fade q 0.004 0.9 0.75 reverb 40";
    else if (name == "magic")
        args =
            "synth 1.0 sine 400-2400 sine 600-3000 remix 1-2 tremolo 9 50 fade q 0.02 1.0 0.5 "
            "reverb 60";
    else if (name == "alien")
        args = "synth 0.42 sine 600-1300 tremolo 22 70 fade q 0.01 0.42 0.2";
    else if (name == "to_inventory")
        args = "synth 0.22 triangle 1200-1900 fade q 0.003 0.22 0.15 reverb 25";
    // The && keeps lame from running on a WAV that sox failed to write.
    if (!args.empty()) return synth(wav, args + norm) && encode(wav, mp3, 96);

    if (name == "win") {
        // Six beats of 0.16 s, so 0.96 s in all, with the last note held for half of it. Reverb
        // goes over the joined line rather than each note, so the tails run on across the joins.
        std::vector<Note> n = {{"C5", 1}, {"E5", 1}, {"G5", 1}, {"C6", 3}};
        if (!line(dir, "win_line", n, 0.16, "pluck", "gain -3")) return false;
        return run("sox " + quote((fs::path(dir) / "win_line.wav").string()) + " " + quote(wav) +
                   " reverb 40" + norm) &&
               encode(wav, mp3, 96);
    }
    if (name == "lose") {
        std::vector<Note> n = {{"G4", 1}, {"F#4", 1}, {"F4", 1}, {"E4", 3}};
        if (!line(dir, "lose_line", n, 0.26, "triangle", "gain -3")) return false;
        return run("sox " + quote((fs::path(dir) / "lose_line.wav").string()) + " " + quote(wav) +
                   " reverb 30" + norm) &&
               encode(wav, mp3, 96);
    }
    if (name == "map") {
        // Calm, floating: 88 beats per minute, C - Am - F - G, 32 beats.
        std::vector<Note> mel = {{"E5", 2}, {"G5", 1}, {"E5", 1}, {"D5", 2}, {"C5", 2}, {"A4", 2},
                                 {"C5", 1}, {"E5", 1}, {"D5", 4}, {"F5", 2}, {"E5", 1}, {"D5", 1},
                                 {"C5", 2}, {"A4", 2}, {"B4", 2}, {"D5", 1}, {"G5", 1}, {"E5", 4}};
        // Eight notes of 4 beats make 32, the same as the melody above and the 4 chords of 8 beats
        // below.
        std::vector<Note> bass = {{"C3", 4}, {"G2", 4}, {"A2", 4}, {"E2", 4},
                                  {"F2", 4}, {"C3", 4}, {"G2", 4}, {"B2", 4}};
        std::vector<std::vector<const char*>> chords = {
            {"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}};
        return music("map", dir, mp3, 60.0 / 88, mel, bass, chords, 8, "sine", false);
    }
    if (name == "game") {
        // Bouncy: 120 beats per minute, Am - F - C - G, 32 beats.
        std::vector<Note> mel = {{"A4", 0.5}, {"C5", 0.5}, {"E5", 1},   {"A5", 1}, {"G5", 0.5},
                                 {"E5", 0.5}, {"F5", 1},   {"A5", 1},   {"C6", 1}, {"A5", 1},
                                 {"G5", 0.5}, {"E5", 0.5}, {"C5", 1},   {"E5", 1}, {"G5", 1},
                                 {"E5", 1},   {"D5", 0.5}, {"B4", 0.5}, {"D5", 1}, {"G5", 2},
                                 {"A4", 0.5}, {"C5", 0.5}, {"E5", 1},   {"A5", 1}, {"G5", 0.5},
                                 {"E5", 0.5}, {"F5", 1},   {"E5", 1},   {"D5", 1}, {"C5", 1},
                                 {"B4", 1},   {"D5", 1},   {"G5", 1},   {"B4", 1}, {"C5", 1},
                                 {"B4", 1},   {"A4", 1}};
        // Each root fills four beats as note, rest, note, rest. Eight roots make the 32 beats of
        // the melody, and the rests give the bass its bounce.
        std::vector<Note> bass;
        for (const char* root : {"A2", "F2", "C3", "G2", "A2", "F2", "C3", "G2"})
            for (int i = 0; i < 4; ++i) bass.push_back({i % 2 ? "" : root, 1});
        std::vector<std::vector<const char*>> chords = {
            {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"C4", "E4", "G4"}, {"G3", "B3", "D4"}};
        return music("game", dir, mp3, 0.5, mel, bass, chords, 8, "pluck", true);
    }
    // Reached only when no recipe or tune has this name. The working folder has been created by
    // then, but no MP3 is written.
    std::fprintf(stderr, "ARTGEN: unknown sound %s\n", name.c_str());
    return false;
}

}  // namespace artgen

#pragma once

#include <map>
#include <string>

namespace vantile {

// The game's music and sound effects over the engine's audio engine. It honours
// the player's music and sound switches (player context), keeps at most one of
// each music track running, and limits how many copies of one effect overlap:
// one "powerup_line", one "bomb", three of any other. Every sound name n plays
// "audio/" + n + ".mp3". All static; main thread only.
class Audio {
public:
    // Id of the running map music, -1 when none.
    static int startMusicID;
    // Id of the running level music, -1 when none.
    static int gameMusicID;
    // Sound name -> (audio id -> instances still playing). An entry is added with
    // 1 when a sound starts and lowered when that instance finishes; entries are
    // never removed.
    static std::map<std::string, std::map<int, int>> active;

    // Preloads "audio/game.mp3" then "audio/map.mp3"; logs
    // "preload audio game %d" and "preload audio map %d" with the success flag.
    static void preload();
    // With music on and no map music running: starts "audio/map.mp3" looping.
    static void playStartMusic();
    // With music on and map music running: stops it. (With music off nothing:
    // the settings switch calls it before turning music off.)
    static void stopStartMusic();
    static void playGameMusic();
    static void stopGameMusic();
    // With sounds on: plays "audio/button_down.mp3" once, no overlap limit.
    static void playButtonDown();
    // With sounds on: plays the effect once unless too many copies of it play.
    static void play(const std::string& name);

    // Forgets the music ids and the playing counts (tests, after the audio
    // engine was ended).
    static void reset();

    static constexpr const char* kMapMusic = "audio/map.mp3";
    static constexpr const char* kGameMusic = "audio/game.mp3";
    static constexpr const char* kButtonDown = "audio/button_down.mp3";
};

}  // namespace vantile

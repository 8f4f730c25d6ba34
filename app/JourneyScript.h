#pragma once

namespace vantile {

// The bundled journey (app/journey.script and app/return.script, built into the program): a
// headless run without a script of its own plays a new player's first hour when the data
// folder holds no profile yet, else the player's return to the game (the second start).
extern const char* const kJourneyScript;
extern const char* const kReturnScript;

// The bundled script for a data folder: the return when it holds a profile, else the journey.
[[nodiscard]] const char* bundledScriptFor(const char* dataFolder);

}  // namespace vantile

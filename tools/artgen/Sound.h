// The game's sounds and its two music loops, synthesised with sox and encoded as MP3 with
// lame. Every sound ends normalised just below full scale, so nothing clips; the music
// loops are rendered twice over and cut in the middle, so reverb tails wrap around and the
// loop point is continuous.
#pragma once

#include <string>

namespace artgen {

// Writes <outDir>/audio/<name>.mp3, using workDir for intermediate WAV files. Returns false
// (after one log line) when sox or lame fails.
bool makeSound(const std::string& name, const std::string& outDir, const std::string& workDir);

}  // namespace artgen

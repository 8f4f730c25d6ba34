#pragma once
// Lengths of sound files read from their headers, for the audio engine's silent mode (no
// mixer to decode with). Internal to engine_audio; no compatibility promise.

#include <cstdint>
#include <vector>

namespace engine::detail {

// Seconds of PCM audio in a RIFF/WAVE file; negative when the bytes are not a WAV file the
// reader understands.
[[nodiscard]] double wavDuration(const std::vector<uint8_t>& bytes);

// Seconds of an MPEG audio (MP3) file, estimated from its first frame header (a Xing/Info
// frame count when present, else the bit rate and the file size); negative when no frame
// header is found.
[[nodiscard]] double mp3Duration(const std::vector<uint8_t>& bytes);

}  // namespace engine::detail

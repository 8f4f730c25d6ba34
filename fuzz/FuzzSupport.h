#pragma once
// What every fuzz target shares: a quiet log, and a scratch folder for the readers that take a
// file name rather than bytes. The folder lives in memory (/dev/shm) when the machine has one,
// so a write per input costs little; it is removed when the process ends.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Call once at start: the log keeps only errors and writes nothing to standard error, and the
// packaged search paths point at the empty scratch folder (no asset is read by accident).
void quietEngine();

// The scratch folder of this process, ending without '/'.
[[nodiscard]] const std::string& scratchFolder();

// Writes the bytes to a file of the scratch folder (replacing it); its full path. Aborts when it
// cannot, since every later input would then test nothing.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);

// Removes every entry of the scratch folder.
void clearScratch();

// Stops the process with a message: a property the target checks does not hold.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz

#pragma once

#include <string>
#include <vector>

namespace platform {

// Starting outside programs of the desktop. Arguments are always passed as a
// list straight to the program (posix_spawnp): no shell sees them, so no
// character of an argument has a meaning to anything but the program.

// The full path of a program found on PATH (or the name itself when it holds a
// slash and is executable); empty when there is none.
[[nodiscard]] std::string findProgram(const std::string& name);

// Starts argv[0] with the arguments argv[1...] and does not wait for it (a
// background thread reaps it). Returns false, with a log line, when it could
// not be started.
bool spawnDetached(const std::vector<std::string>& argv);

// Starts the program and waits for it; returns its exit status, or -1 when it
// could not be started or did not exit normally (tests, tools).
int spawnAndWait(const std::vector<std::string>& argv);

// Whether a text is an address the opener may be given: it begins with
// "http://" or "https://" (scheme in any case), has something after it, and
// holds no space or control character.
[[nodiscard]] bool isWebAddress(const std::string& address);

}  // namespace platform

#pragma once

// One place where the stand-ins reach the log, so that they need nothing else of
// the engine. Lines are printf-style and carry their module tag ("PLATFORM: ...").
namespace platform::detail {

void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform::detail

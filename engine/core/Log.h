#pragma once
// The engine's printf-style log. Lines go to standard error and, when a file is set, to that
// file too. Every line the engine writes starts with its module tag ("FILES: ..."). Safe to
// call from any thread (outside services log from theirs).

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

// Writes one line at the given level (a trailing newline is added when missing).
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes one line at Info level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines below this level are dropped (default Info; Debug when VANTILE_LOG_DEBUG is set).
void setLogLevel(LogLevel level);
[[nodiscard]] LogLevel getLogLevel();
// Also append every line to this file; an empty path stops. Returns false if it cannot open.
bool setLogFile(const std::string& path);
// Turns the standard-error copy on or off (tests turn it off to keep output quiet).
void setLogToStderr(bool enabled);
[[nodiscard]] bool isLogToStderr();

using LogHook = std::function<void(LogLevel, const std::string&)>;
// Receives every line that passes the threshold (without the newline). Empty to remove.
void setLogHook(LogHook hook);
// The hook set now (empty when none), so that a temporary hook can put it back.
[[nodiscard]] LogHook getLogHook();

}  // namespace engine

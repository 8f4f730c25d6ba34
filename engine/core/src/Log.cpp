/*
 * Formats printf-style messages and sends each finished line to stderr, an optional file and an
 * optional hook. Both log() overloads pass their arguments to emit(), which drops messages below
 * the current level. The setters change the shared state that emit() reads under the same mutex,
 * so lines from several threads do not interleave.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct LogState {
    std::recursive_mutex mutex;  // service threads log too
    LogLevel level = std::getenv("VANTILE_LOG_DEBUG") ? LogLevel::Debug : LogLevel::Info;
    FILE* file = nullptr;
    bool toStderr = true;
    LogHook hook;
};

// Built on first use, so logging works even from other static initialisers; the environment
// variable is read at that moment only.
LogState& state() {
    static LogState s;
    return s;
}

void emit(LogLevel level, const char* format, va_list args) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (static_cast<int>(level) < static_cast<int>(s.level)) return;
    char buffer[1024];
    va_list copy;
    // vsnprintf uses up the argument list, and a long message needs a second pass over args.
    va_copy(copy, args);
    int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string line;
    if (needed < 0) {
        line = "LOG: bad format string";
    } else if (static_cast<size_t>(needed) < sizeof buffer) {
        // Up to 1023 characters fit beside the terminator; a result of 1024 takes the heap path
        // below.
        line.assign(buffer, static_cast<size_t>(needed));
    } else {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<size_t>(needed));
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    // The hook runs with the lock held; as the mutex is recursive, it can call log() on this
    // thread without deadlock.
    if (s.hook) s.hook(level, line);
}

}  // namespace

void log(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Info, format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().level = level;
}
LogLevel getLogLevel() {
    return state().level;
}

// The old file is closed first, so a failed open leaves file logging off; an empty path just turns
// it off.
bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "LOG: cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().toStderr = enabled;
}

void setLogHook(LogHook hook) {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().hook = std::move(hook);
}

bool isLogToStderr() {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().toStderr;
}

LogHook getLogHook() {
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    return state().hook;
}

}  // namespace engine

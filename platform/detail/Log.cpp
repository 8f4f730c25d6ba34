/*
 * Formats each message once into a fixed buffer and passes it to the engine's log or to stderr, as
 * chosen at build time by VANTILE_PLATFORM_ENGINE_LOG.
 */
#include "platform/detail/Log.h"

#include <cstdarg>
#include <cstdio>

#ifdef VANTILE_PLATFORM_ENGINE_LOG
#include "engine/core/Log.h"
#endif

namespace platform::detail {
namespace {

enum class Level { Debug, Info, Warn };

void write(Level level, const char* fmt, va_list args) {
    char line[2048];
    // A longer message is cut to 2047 characters and still ends in a null.
    std::vsnprintf(line, sizeof line, fmt, args);
#ifdef VANTILE_PLATFORM_ENGINE_LOG
    engine::LogLevel l = level == Level::Debug  ? engine::LogLevel::Debug
                         : level == Level::Info ? engine::LogLevel::Info
                                                : engine::LogLevel::Warn;
    // The finished text goes in as an argument, so a percent sign in it is not read as a format
    // again.
    engine::log(l, "%s", line);
#else
    if (level == Level::Debug) return;
    std::fprintf(stderr, "%s\n", line);
#endif
}

}  // namespace

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(Level::Debug, fmt, args);
    va_end(args);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(Level::Info, fmt, args);
    va_end(args);
}

void logWarn(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(Level::Warn, fmt, args);
    va_end(args);
}

}  // namespace platform::detail

/*
 * Formats a warning into a 1024-byte buffer, cutting longer text, and logs it through "%s" so
 * percent signs stay literal.
 */
#include "engine/render/detail/RenderLog.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine::detail {

void renderWarn(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    engine::log(LogLevel::Warn, "%s", buf);
}

}  // namespace engine::detail

#include "engine/testing/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() : previous_(getLogHook()), previousStderr_(isLogToStderr()) {
    // The log calls its hook under its own lock, so lines from service threads queue up.
    setLogHook([this, previous = previous_](LogLevel level, const std::string& line) {
        lines_.push_back(line);
        if (previous) previous(level, line);
    });
    setLogToStderr(false);
}

LogCapture::~LogCapture() {
    setLogHook(previous_);
    setLogToStderr(previousStderr_);
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::testing

#pragma once
// Captures the engine log's lines in tests. While it lives, every line that passes the log
// level is recorded (and still handed to the hook that was set before), and the copy to
// standard error is off; destroying it puts both back. Captures nest.
//
//   engine::testing::LogCapture capture;
//   files->getStringFromFile("missing.txt");
//   EXPECT_EQ(capture.count("FILES:"), 1);

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines captured so far, oldest first, without their newline.
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    // Number of captured lines containing the text.
    [[nodiscard]] int count(const std::string& text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogHook previous_;
    bool previousStderr_ = true;
};

}  // namespace engine::testing

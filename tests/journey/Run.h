#pragma once
// Runs the vantile program as its own process for the journey's tests: headless or in a window,
// its output into files, waited for or stopped with a signal at a chosen moment.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace journey {

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, 0 when none
    std::string out;
    std::string err;
    double seconds = 0;  // wall time from start to end
};

// A started program.
struct Running {
    pid_t pid = -1;
    std::string outFile;
    std::string errFile;
    double startedAt = 0;  // monotonic seconds
};

// Starts the program with these arguments; its standard output and error go to files named
// after `tag` in `folder`. `env` adds to (or replaces in) the test's own environment the
// variables the program sees (HOME and XDG_DATA_HOME point into the folder).
Running start(const std::string& folder, const std::string& tag, std::vector<std::string> args,
              const std::map<std::string, std::string>& env = {});
// Waits for it to end.
Outcome finish(const Running& r);
// Runs to the end.
Outcome run(const std::string& folder, const std::string& tag, std::vector<std::string> args,
            const std::map<std::string, std::string>& env = {});

// Monotonic seconds.
double now();

std::string readAll(const std::string& path);
// The value of a JSON number member in the program's result line ("" when absent).
std::string member(const std::string& json, const std::string& name);
// The screenshot names listed by `screenshot` lines of a script file.
std::vector<std::string> screenshotNames(const std::string& scriptFile);

}  // namespace journey

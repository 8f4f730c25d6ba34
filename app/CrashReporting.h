#pragma once

#include <mutex>
#include <string>

namespace vantile {

// Crash reporting through a crash library loaded at run time: the library is opened with
// lazy binding and its five entry points are looked up by name; when any of that fails,
// crash reporting is off (one log line) and the game goes on. Initialized at most once
// (thread-safe); the entry points and the library's context are kept for the life of the
// object, which start-up keeps for the life of the process (process()).
//
// On the desktop the library is our own (libvantile-crash.so, next to the program): it
// writes a report for a fatal signal into the folder it is given. The program hands it its
// folder, its version and every log line (the report carries the last ones).
class CrashReporting {
public:
    // The name of the desktop's crash library, looked for next to the program.
    static constexpr const char* kLibraryName = "libvantile-crash.so";

    // The process-wide instance that start-up initializes.
    static CrashReporting& process();

    CrashReporting() = default;
    ~CrashReporting();
    CrashReporting(const CrashReporting&) = delete;
    CrashReporting& operator=(const CrashReporting&) = delete;

    // Loads the library at this path and calls its initialize entry point; true when it
    // gave a context. Only the first call does anything; later ones return its result.
    bool initialize(const std::string& libraryPath);
    [[nodiscard]] bool isOn() const { return context_ != nullptr; }

    // The library's "set" entry point (nothing when crash reporting is off).
    void set(const std::string& key, const std::string& value) const;
    // Hands one line to the library's "log" entry point. Any thread.
    void log(const std::string& line) const;
    void setUserId(const std::string& id) const;

    // The desktop library of the running program: next to it (the build tree), else in
    // ../lib/vantile from its folder (an installed game); the first of the two when neither
    // exists, "" when the program's own path is unknown.
    [[nodiscard]] static std::string besideProgram();

private:
    using InitializeFn = void* (*)();
    using SetFn = void (*)(void*, const char*, const char*);
    using LogFn = void (*)(void*, const char*);
    using DisposeFn = void (*)(void*);
    using SetUserIdFn = void (*)(void*, const char*);

    bool load(const std::string& libraryPath);

    std::once_flag once_;
    bool result_ = false;
    void* library_ = nullptr;
    void* context_ = nullptr;
    SetFn set_ = nullptr;
    LogFn log_ = nullptr;
    DisposeFn dispose_ = nullptr;
    SetUserIdFn setUserId_ = nullptr;
};

}  // namespace vantile

/*
 * Finds executables, starts child processes and screens web addresses. Both spawn calls get a pid
 * or -1 from start and pass a good pid to waitFor, which collects the exit status so that the
 * ended child does not stay a zombie. The detached call does this on a thread of its own, the
 * other on the caller's.
 */
#include "platform/Spawn.h"

#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/SignalStack.h"
#include "platform/detail/Log.h"

extern char** environ;

namespace platform {
namespace {

// A directory can pass the X_OK test as well, where it means search permission, so the
// regular-file test keeps a folder with the program's name from matching.
bool isExecutable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

pid_t start(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
#ifdef __EMSCRIPTEN__
    // A web page starts no programs.
    detail::logWarn("PLATFORM: cannot start %s in a browser", argv[0].c_str());
    return -1;
#else
    // The pointers borrow the strings of argv, which outlive the call, and the null pointer at the
    // end marks where the list stops.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // The game ignores SIGXFSZ (engine/core/FileUtils.h); the programs it starts get the
    // usual disposition back.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // A signal ignored by the parent stays ignored across exec, unlike one with a handler, so it
    // has to be reset explicitly.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int rc = ::posix_spawnp(&pid, args[0], nullptr, &attributes, args.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        detail::logWarn("PLATFORM: cannot start %s: %s", argv[0].c_str(), std::strerror(rc));
        return -1;
    }
    return pid;
#endif
}

int waitFor(pid_t pid) {
    int status = 0;
    // A signal handler can interrupt the wait while the child still runs; only EINTR is tried
    // again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string findProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return isExecutable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    // With "/usr/bin:/bin" (13 characters) begin goes 0, 9, 14 and the loop ends; the last entry
    // has no colon, so end becomes the size.
    while (begin <= dirs.size()) {
        size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(begin, end - begin);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (isExecutable(candidate)) return candidate;
        }
        begin = end + 1;
    }
    return {};
}

bool spawnDetached(const std::vector<std::string>& argv) {
    pid_t pid = start(argv);
    if (pid < 0) return false;
    engine::startThread([pid] { waitFor(pid); }).detach();
    return true;
}

int spawnAndWait(const std::vector<std::string>& argv) {
    pid_t pid = start(argv);
    if (pid < 0) return -1;
    return waitFor(pid);
}

bool isWebAddress(const std::string& address) {
    size_t prefix = 0;
    if (::strncasecmp(address.c_str(), "https://", 8) == 0) {
        prefix = 8;
    } else if (::strncasecmp(address.c_str(), "http://", 7) == 0) {
        prefix = 7;
    } else {
        return false;
    }
    if (address.size() <= prefix) return false;
    // The bytes are taken as unsigned: as negative chars, those of UTF-8 text would fall below
    // 0x20 and be refused.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace platform

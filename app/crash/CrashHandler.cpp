// libvantile-crash.so: the desktop's crash library. The game loads it at start-up with
// dlopen and finds its five entry points by name (app/CrashReporting.h). Initializing it
// installs handlers for the fatal signals; when one arrives the handler writes one report
// into the folder it was given ("crash-<seconds>-<pid>.txt": signal, fault address,
// backtrace, memory map, program version, user id, the last log lines handed to it), then
// puts the previous handler back and raises the signal again, so it takes its course.
//
// Everything the handler does is async-signal-safe: no allocation, no locks, no stdio; only
// open, read, write (and the write system call), fsync, close, time, getpid, sigaction and
// raise. Memory it cannot be
// sure of (frames of the stack) is read through a pipe, which reports a bad address as an
// error instead of faulting. The report is never sent anywhere.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#define VANTILE_CRASH_API extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kLogLines = 32;
constexpr int kLogLineSize = 240;
constexpr int kMaxFrames = 48;
constexpr int kMaxCodeRanges = 64;
constexpr size_t kAltStackSize = 256 * 1024;

struct LogSlot {
    char text[kLogLineSize];
};

// Everything the handler reads, set up before any signal can arrive.
struct State {
    bool installed = false;
    char directory[1024] = {};
    char version[128] = {};
    char userId[128] = {};
    LogSlot log[kLogLines] = {};
    std::atomic<unsigned> logCount{0};  // lines ever handed in; slot = count % kLogLines
    int probe[2] = {-1, -1};            // pipe for reading memory that may not be there
    struct sigaction previous[kSignalCount] = {};
    void* altStack = nullptr;
    volatile sig_atomic_t handling = 0;
};

State state;
std::mutex setupMutex;  // entry points only, never the handler
int contextToken = 0;   // the context handed out is its address

// --- Async-signal-safe output --------------------------------------------------------------

// A small buffered writer over one file descriptor.
struct Out {
    int fd = -1;
    char buffer[4096];
    size_t used = 0;

    void flush() {
        size_t done = 0;
        while (done < used) {
            ssize_t n = ::write(fd, buffer + done, used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        used = 0;
    }
    void put(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (used == sizeof buffer) flush();
            buffer[used++] = text[i];
        }
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void dec(uint64_t value, bool negative = false) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (negative) put("-", 1);
        while (n > 0) put(&digits[--n], 1);
    }
    void sdec(int64_t value) {
        dec(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), value < 0);
    }
    void hex(uint64_t value) {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value != 0);
        put("0x", 2);
        while (n > 0) put(&digits[--n], 1);
    }
};

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        case SIGTRAP:
            return "SIGTRAP";
        case SIGSYS:
            return "SIGSYS";
        default:
            return "signal";
    }
}

// Reads one word at an address that may not be mapped: the kernel copies it into the pipe,
// or refuses with EFAULT.
bool readWord(uintptr_t address, uintptr_t& value) {
    if (state.probe[1] < 0 || address % sizeof(uintptr_t) != 0) return false;
    // The system call itself, not write(): a sanitizer's wrapper of write() would check the
    // bytes first, which is the very thing that must not fault here.
    if (::syscall(SYS_write, state.probe[1], reinterpret_cast<const void*>(address),
                  sizeof value) != static_cast<long>(sizeof value)) {
        return false;
    }
    return ::read(state.probe[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

// --- The memory map ------------------------------------------------------------------------

struct CodeRange {
    uintptr_t start;
    uintptr_t end;
};

uintptr_t parseHex(const char*& p) {
    uintptr_t v = 0;
    while (true) {
        char c = *p;
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return v;
        v = v * 16 + static_cast<uintptr_t>(d);
        ++p;
    }
}

// Copies /proc/self/maps into the report and keeps the executable ranges (for the stack
// scan).
int copyMaps(Out& out, CodeRange* ranges, int maxRanges) {
    int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.put("  (unavailable)\n");
        return 0;
    }
    int count = 0;
    char line[512];
    size_t length = 0;
    char chunk[1024];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            char c = chunk[i];
            if (length < sizeof line - 1) line[length++] = c;
            if (c != '\n') continue;
            line[length] = '\0';
            out.put("  ");
            out.put(line, length);
            // "start-end perms ...": keep r-x ranges.
            const char* p = line;
            uintptr_t start = parseHex(p);
            uintptr_t end = *p == '-' ? (++p, parseHex(p)) : 0;
            if (*p == ' ' && p[3] == 'x' && count < maxRanges && end > start) {
                ranges[count++] = CodeRange{start, end};
            }
            length = 0;
        }
    }
    ::close(fd);
    return count;
}

bool inCode(uintptr_t address, const CodeRange* ranges, int count) {
    for (int i = 0; i < count; ++i) {
        if (address >= ranges[i].start && address < ranges[i].end) return true;
    }
    return false;
}

// --- The report ----------------------------------------------------------------------------

void registersOf(void* context, uintptr_t& pc, uintptr_t& fp, uintptr_t& sp) {
    pc = fp = sp = 0;
    auto* uc = static_cast<ucontext_t*>(context);
    if (uc == nullptr) return;
#if defined(__x86_64__)
    pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
    fp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
    sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    pc = static_cast<uintptr_t>(uc->uc_mcontext.pc);
    fp = static_cast<uintptr_t>(uc->uc_mcontext.regs[29]);
    sp = static_cast<uintptr_t>(uc->uc_mcontext.sp);
#endif
}

void writeReport(int sig, siginfo_t* info, void* context) {
    if (state.directory[0] == '\0') return;
    Out name;
    // The file name is built in the writer's buffer, then taken out of it.
    name.put(state.directory);
    name.put("/crash-");
    name.dec(static_cast<uint64_t>(::time(nullptr)));
    name.put("-");
    name.dec(static_cast<uint64_t>(::getpid()));
    name.put(".txt");
    if (name.used >= sizeof name.buffer) return;
    name.buffer[name.used] = '\0';

    Out out;
    out.fd = ::open(name.buffer, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0) return;

    out.put("vantile crash report\n");
    out.put("version: ");
    out.put(state.version[0] != '\0' ? state.version : "unknown");
    out.put("\nsignal: ");
    out.dec(static_cast<uint64_t>(sig));
    out.put(" ");
    out.put(signalName(sig));
    out.put("\ncode: ");
    out.sdec(info != nullptr ? info->si_code : 0);
    out.put("\naddress: ");
    out.hex(info != nullptr ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
    out.put("\ntime: ");
    out.dec(static_cast<uint64_t>(::time(nullptr)));
    out.put("\npid: ");
    out.dec(static_cast<uint64_t>(::getpid()));
    if (state.userId[0] != '\0') {
        out.put("\nuser: ");
        out.put(state.userId);
    }

    // The memory map first, so that the backtrace's addresses can be placed in it.
    out.put("\nmemory map:\n");
    static CodeRange ranges[kMaxCodeRanges];
    int rangeCount = copyMaps(out, ranges, kMaxCodeRanges);

    uintptr_t pc = 0, fp = 0, sp = 0;
    registersOf(context, pc, fp, sp);
    out.put("backtrace:\n  #0 ");
    out.hex(pc);
    out.put("\n");
    // The frame-pointer chain, as far as it goes and stays sane.
    int frames = 1;
    for (uintptr_t frame = fp; frames < kMaxFrames && frame != 0;) {
        uintptr_t next = 0, ret = 0;
        if (!readWord(frame, next) || !readWord(frame + sizeof(uintptr_t), ret) || ret == 0) {
            break;
        }
        out.put("  #");
        out.dec(static_cast<uint64_t>(frames++));
        out.put(" ");
        out.hex(ret);
        out.put("\n");
        if (next <= frame || next - frame > 8 * 1024 * 1024) break;
        frame = next;
    }
    // Code without frame pointers ends the chain early: scan the stack for return
    // addresses as well (words that point into executable code; some may be stale).
    out.put("stack scan:\n");
    int found = 0;
    for (uintptr_t at = sp; sp != 0 && at < sp + 16 * 1024 && found < kMaxFrames;
         at += sizeof(uintptr_t)) {
        uintptr_t word = 0;
        if (!readWord(at, word)) break;
        if (inCode(word, ranges, rangeCount)) {
            out.put("  ");
            out.hex(word);
            out.put("\n");
            ++found;
        }
    }

    out.put("last log lines:\n");
    unsigned count = state.logCount.load();
    unsigned first = count > kLogLines ? count - kLogLines : 0;
    for (unsigned i = first; i < count; ++i) {
        const LogSlot& slot = state.log[i % kLogLines];
        out.put("  ");
        out.put(slot.text, ::strnlen(slot.text, sizeof slot.text));
        out.put("\n");
    }
    out.put("end of report\n");
    out.flush();
    ::fsync(out.fd);
    ::close(out.fd);
}

int indexOf(int sig) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == sig) return i;
    }
    return -1;
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
    int saved = errno;
    if (state.handling == 0) {
        state.handling = 1;
        writeReport(sig, info, context);
    }
    // Put back what was there before and let the signal take its course: raised again, it
    // is delivered to that handler (or the default action) as soon as this one returns; a
    // fault that returns here happens again under it.
    int i = indexOf(sig);
    if (i >= 0) {
        ::sigaction(sig, &state.previous[i], nullptr);
    } else {
        ::signal(sig, SIG_DFL);
    }
    errno = saved;
    ::raise(sig);
}

void copyText(char* to, size_t size, const char* from) {
    if (from == nullptr) from = "";
    size_t n = ::strnlen(from, size - 1);
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

// The five entry points keep the names the crash-library interface gives them.
// NOLINTBEGIN(readability-identifier-naming)

// Installs the handlers once; returns the library's context (the same on every call).
VANTILE_CRASH_API void* external_api_initialize() {
    std::lock_guard lock(setupMutex);
    if (state.installed) return &contextToken;
    if (::pipe2(state.probe, O_CLOEXEC | O_NONBLOCK) != 0) state.probe[0] = state.probe[1] = -1;
    // A stack of its own (unless the thread has one already), so that a stack overflow can
    // still be reported.
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        state.altStack = std::malloc(kAltStackSize);
        if (state.altStack != nullptr) {
            stack_t alt{};
            alt.ss_sp = state.altStack;
            alt.ss_size = kAltStackSize;
            ::sigaltstack(&alt, nullptr);
        }
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &state.previous[i]);
    state.installed = true;
    return &contextToken;
}

// "directory": where reports go (an existing folder); "version": the program's version.
VANTILE_CRASH_API void external_api_set(void* context, const char* key, const char* value) {
    if (context != &contextToken || key == nullptr) return;
    std::lock_guard lock(setupMutex);
    if (std::strcmp(key, "directory") == 0) {
        copyText(state.directory, sizeof state.directory, value);
    } else if (std::strcmp(key, "version") == 0) {
        copyText(state.version, sizeof state.version, value);
    }
}

// Keeps the line among the last ones for a report. Any thread.
VANTILE_CRASH_API void external_api_log(void* context, const char* message) {
    if (context != &contextToken || message == nullptr) return;
    std::lock_guard lock(setupMutex);
    unsigned slot = state.logCount.load() % kLogLines;
    copyText(state.log[slot].text, sizeof state.log[slot].text, message);
    state.logCount.fetch_add(1);
}

VANTILE_CRASH_API void external_api_set_user_id(void* context, const char* id) {
    if (context != &contextToken) return;
    std::lock_guard lock(setupMutex);
    copyText(state.userId, sizeof state.userId, id);
}

// Puts the previous handlers back.
VANTILE_CRASH_API void external_api_dispose(void* context) {
    if (context != &contextToken) return;
    std::lock_guard lock(setupMutex);
    if (!state.installed) return;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &state.previous[i], nullptr);
    if (state.altStack != nullptr) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        std::free(state.altStack);
        state.altStack = nullptr;
    }
    for (int& fd : state.probe) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    state.installed = false;
}

// NOLINTEND(readability-identifier-naming)

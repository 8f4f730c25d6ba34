/*
 * Connects the program to a crash library that is loaded at run time through five C entry points.
 * Loading is all or nothing: the members are filled only after the library, every entry point and
 * a context have been obtained, and until then the forwarding calls do nothing. initialize()
 * settles the outcome once for each instance, and callers may go on without crash reporting when
 * it returns false.
 */
#include "app/CrashReporting.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "engine/core/Log.h"

namespace vantile {

CrashReporting& CrashReporting::process() {
    static CrashReporting instance;
    return instance;
}

CrashReporting::~CrashReporting() {
    // The process-wide instance lives until exit: its library stays loaded and its handlers
    // installed. Instances of tests put the handlers back and let the library go.
    if (this == &process()) return;
    // dispose_ points into the library's code, so it has to run before the library is unloaded.
    if (context_ != nullptr && dispose_ != nullptr) dispose_(context_);
    if (library_ != nullptr) dlclose(library_);
}

bool CrashReporting::initialize(const std::string& libraryPath) {
    // The first call decides: later calls get the same result whatever path they pass, and a
    // failure is not tried again. Calls from other threads wait until the first has finished.
    std::call_once(once_, [this, &libraryPath] { result_ = load(libraryPath); });
    return result_;
}

bool CrashReporting::load(const std::string& libraryPath) {
    void* library = libraryPath.empty() ? nullptr : dlopen(libraryPath.c_str(), RTLD_LAZY);
    if (library == nullptr) {
        // dlerror() may return null, which must not reach %s; hence the fallback word below.
        const char* why = libraryPath.empty() ? "no path" : dlerror();
        engine::log(engine::LogLevel::Warn, "CRASH: no crash library (%s), crash reporting off",
                    why != nullptr ? why : "unknown");
        return false;
    }
    // The order matters: the casts further down pick the entries by index, so entries[3] must stay
    // the dispose function.
    const char* names[] = {"external_api_initialize", "external_api_set", "external_api_log",
                           "external_api_dispose", "external_api_set_user_id"};
    void* entries[5] = {};
    for (int i = 0; i < 5; ++i) {
        entries[i] = dlsym(library, names[i]);
        if (entries[i] == nullptr) {
            engine::log(engine::LogLevel::Warn,
                        "CRASH: %s has no entry point %s, crash reporting off", libraryPath.c_str(),
                        names[i]);
            dlclose(library);
            return false;
        }
    }
    auto initializeFn = reinterpret_cast<InitializeFn>(entries[0]);
    void* context = initializeFn();
    if (context == nullptr) {
        engine::log(engine::LogLevel::Warn, "CRASH: %s gave no context, crash reporting off",
                    libraryPath.c_str());
        dlclose(library);
        return false;
    }
    // Nothing is stored before this point, so a non-null context_ is enough to tell the other
    // methods that their function pointers are set.
    library_ = library;
    context_ = context;
    set_ = reinterpret_cast<SetFn>(entries[1]);
    log_ = reinterpret_cast<LogFn>(entries[2]);
    dispose_ = reinterpret_cast<DisposeFn>(entries[3]);
    setUserId_ = reinterpret_cast<SetUserIdFn>(entries[4]);
    engine::log("CRASH: crash reporting on (%s)", libraryPath.c_str());
    return true;
}

void CrashReporting::set(const std::string& key, const std::string& value) const {
    if (context_ != nullptr) set_(context_, key.c_str(), value.c_str());
}

void CrashReporting::log(const std::string& line) const {
    // AppDelegate calls this from the engine's log hook, so logging through engine::log here would
    // lead back into the same hook.
    if (context_ != nullptr) log_(context_, line.c_str());
}

void CrashReporting::setUserId(const std::string& id) const {
    if (context_ != nullptr) setUserId_(context_, id.c_str());
}

std::string CrashReporting::besideProgram() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string program(path, static_cast<size_t>(n));
    size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    const std::string beside = program.substr(0, slash + 1) + kLibraryName;
    // Searching from slash - 1 finds the separator before the program's folder: /usr/bin/vantile
    // gives /usr/ and then /usr/lib/vantile/.
    const std::string installed =
        program.substr(0, program.rfind('/', slash - 1) + 1) + "lib/vantile/" + kLibraryName;
    // The installed path is chosen only if it exists and the one beside the program does not. With
    // neither present, the returned path names a file that is not there.
    if (access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0) return installed;
    return beside;
}

}  // namespace vantile

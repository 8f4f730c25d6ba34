/*
 * Launches the program as a child process with a controlled environment and collects what it left
 * behind. start spawns it and returns at once with the pid, the output paths and the start time;
 * finish needs that record to wait, decode the exit and read the files. run chains the two, while
 * the remaining helpers pull values out of result text and script files.
 */
#include "tests/journey/Run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

extern char** environ;

namespace journey {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string readAll(const std::string& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

Running start(const std::string& folder, const std::string& tag, std::vector<std::string> args,
              const std::map<std::string, std::string>& env) {
    // The program path must go in before the pointers below are taken, since inserting moves the
    // strings they point into.
    args.insert(args.begin(), VANTILE_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::map<std::string, std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string kv = *e;
        const size_t eq = kv.find('=');
        // Splits at the first '=' only, so A=b=c keeps the value b=c.
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    vars["HOME"] = folder;
    vars["XDG_DATA_HOME"] = folder + "/xdg";
    vars["SDL_AUDIODRIVER"] = "dummy";
    vars["ASAN_OPTIONS"] = "detect_leaks=0";
    // The caller's variables come last and so override both the inherited ones and those set just
    // above.
    for (const auto& [k, v] : env) vars[k] = v;
    std::vector<std::string> flat;
    for (const auto& [k, v] : vars) flat.push_back(k + "=" + v);
    std::vector<char*> envp;
    // Pointers are gathered only once flat is complete, because growing it could move its strings.
    for (auto& e : flat) envp.push_back(e.data());
    envp.push_back(nullptr);

    Running r;
    r.outFile = folder + "/" + tag + ".out";
    r.errFile = folder + "/" + tag + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC means that reusing a tag in the same folder replaces the earlier run's output.
    posix_spawn_file_actions_addopen(&actions, 1, r.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, r.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    r.startedAt = now();
    if (posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) r.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

Outcome finish(const Running& r) {
    Outcome o;
    // A failed spawn leaves pid at -1, which waitpid would take as any child, so the wait is
    // skipped and status stays -1.
    if (r.pid > 0) {
        int status = 0;
        waitpid(r.pid, &status, 0);
        o.seconds = now() - r.startedAt;
        // An exit with code 3 gives status 3 and signal 0; a SIGKILL leaves status at -1 and sets
        // signal 9.
        if (WIFEXITED(status)) o.status = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    }
    o.out = readAll(r.outFile);
    o.err = readAll(r.errFile);
    return o;
}

Outcome run(const std::string& folder, const std::string& tag, std::vector<std::string> args,
            const std::map<std::string, std::string>& env) {
    return finish(start(folder, tag, std::move(args), env));
}

// Searches the text instead of parsing it, so it needs exactly one space after the colon and a
// value without commas or braces. In {"a": 12, "b": 3} the key "a" is found at 1, its value starts
// at 6 and the comma at 8 ends it, giving 12.
std::string member(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\": ";
    const size_t at = json.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    const size_t to = json.find_first_of(",}", from);
    return json.substr(from, to - from);
}

std::vector<std::string> screenshotNames(const std::string& scriptFile) {
    std::vector<std::string> names;
    std::istringstream in(readAll(scriptFile));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, name;
        if (words >> command >> name && command == "screenshot") {
            // The length test comes first because substr would throw on a name shorter than four
            // characters. The name splash becomes splash.png.
            if (name.size() < 4 || name.substr(name.size() - 4) != ".png") name += ".png";
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace journey

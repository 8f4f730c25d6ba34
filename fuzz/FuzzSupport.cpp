/*
 * Gives fuzz targets a quiet engine, a scratch folder and a way to stop on a broken rule. The
 * folder is made on the first call of scratchFolder, which quietEngine triggers by making it the
 * engine's search path. Targets then pass each input through writeScratch and hand the path to a
 * file reader.
 */
#include "fuzz/FuzzSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string makeScratch() {
    std::error_code ec;
    // Prefers the memory-backed folder when it is writable, as a file is written for each input.
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                        ? fs::path("/dev/shm")
                        : fs::temp_directory_path(ec);
    std::string pattern = (base / "vantile-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("cannot create the scratch folder");
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(scratchFolder(), ignored);
    });
    return pattern;
}

}  // namespace

void quietEngine() {
    engine::setLogToStderr(false);
    engine::setLogLevel(engine::LogLevel::Error);
    engine::FileUtils::getInstance()->setSearchPaths({scratchFolder()});
}

const std::string& scratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const kFolder = new std::string(makeScratch());
    return *kFolder;
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    // O_TRUNC keeps the tail of a longer earlier input from surviving under the same name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot write a scratch file");
    size_t done = 0;
    // write may take only part of the data: after 10 of 25 bytes the next call sends the remaining
    // 15.
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) fail("cannot write a scratch file");
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return path;
}

// Empties the folder but keeps it, since its path is fixed for the whole run.
void clearScratch() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratchFolder(), ec)) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);
    }
}

// Does not return, so callers need no error path; the abort is what makes the fuzzer report the
// input.
void fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz

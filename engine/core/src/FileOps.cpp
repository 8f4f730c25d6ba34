/*
 * Forwards file operations to the system and lets the whole set be exchanged: callers go through
 * fileOps(), and setFileOps() decides which object that returns. Failures are reported as the
 * system does, by the return value and errno.
 */
#include "engine/core/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

FileOps systemOps;
std::atomic<FileOps*> current{&systemOps};

}  // namespace

int FileOps::makeTemporary(char* pattern, int flags) {
    return ::mkostemp(pattern, flags);
}

ssize_t FileOps::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int FileOps::flush(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

// Flushing a file does not secure its name. A new or renamed entry is durable only once its folder
// is flushed.
int FileOps::flushFolder(const char* folder) {
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int rc = ::fsync(fd);
    // close() may overwrite errno, and the caller needs the value from fsync().
    const int error = errno;
    ::close(fd);
    errno = error;
    return rc;
}

int FileOps::makeFolder(const char* path, mode_t mode) {
    return ::mkdir(path, mode);
}

int FileOps::unlink(const char* path) {
    return ::unlink(path);
}

FileOps& fileOps() {
    return *current.load();
}

// Null restores the system operations. The object is not owned here and must outlive its use.
void setFileOps(FileOps* ops) {
    current.store(ops != nullptr ? ops : &systemOps);
}

}  // namespace engine

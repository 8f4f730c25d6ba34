#pragma once
// The file-system calls the engine's writes are made of (FileUtils: atomic writes, folders),
// behind one seam. By default they are the system's own; a test installs other operations to
// record them in the order the game makes them (and to replay them in a model of a disk that
// loses what was not flushed when the power goes), or to fail one of them.
//
// Each operation returns what the system call returns (-1 with errno set on failure).

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine {

class FileOps {
public:
    virtual ~FileOps() = default;

    // mkostemp: creates and opens a new file from the pattern (its XXXXXX replaced).
    virtual int makeTemporary(char* pattern, int flags);
    virtual ssize_t write(int fd, const void* data, size_t size);
    // fsync of a file: its data is on the disk afterwards.
    virtual int flush(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    // fsync of a folder: its entries (new names, renames, removals) are on the disk afterwards.
    virtual int flushFolder(const char* folder);
    virtual int makeFolder(const char* path, mode_t mode);
    virtual int unlink(const char* path);
};

// The operations in use.
FileOps& fileOps();
// Installs other operations (nullptr: the system's again). The caller keeps them alive while
// they are installed; set them from the main thread while no write runs.
void setFileOps(FileOps* ops);

}  // namespace engine

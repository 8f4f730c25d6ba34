/*
 * Ties a uniquely named temporary folder to the lifetime of an object.
 */
#include "app/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vantile {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!ec && ::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace vantile

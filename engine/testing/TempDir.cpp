/*
 * Creates a uniquely named folder, reads and writes files in it by name, and deletes the whole
 * tree on destruction. Failing to create or write throws, while failing to clean up only prints a
 * message.
 */
#include "engine/testing/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine::testing {

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) throw std::runtime_error("TempDir: no temporary folder: " + ec.message());
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X characters within the string itself, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("TempDir: cannot create " + pattern + ": " +
                                 std::error_code(errno, std::generic_category()).message());
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form is used so that nothing is thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
    if (ec) std::cerr << "TempDir: cannot remove " << path_ << ": " << ec.message() << "\n";
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
    // Closing flushes the buffer, so a late write error shows in the check below, as does a failed
    // open.
    out.close();
    if (!out) throw std::runtime_error("TempDir: cannot write " + file(name));
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine::testing

/*
 * Turns relative level paths into files under one root folder and answers whether they exist, what
 * they hold and their MD5. Each lookup by path first goes through resolve, where an empty result
 * means refused and becomes false or an empty string. The last answer is kept between calls,
 * refusals included, while the file itself is looked at anew each time.
 */
#include "tools/levelfiles/DirectoryLevelFiles.h"

#include <md5.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

namespace vantile {

DirectoryLevelFiles::DirectoryLevelFiles(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    // On failure realRoot_ stays empty, which refuses just the paths that pass through a link.
    realRoot_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) realRoot_.clear();
}

std::filesystem::path DirectoryLevelFiles::resolve(const std::string& path) const {
    // The loader asks exists, wholeText and md5Hex of one path in a row.
    if (path == lastPath_) return lastFull_;
    lastPath_ = path;
    lastFull_ = resolveUncached(path);
    return lastFull_;
}

std::filesystem::path DirectoryLevelFiles::resolveUncached(const std::string& path) const {
    std::filesystem::path rel(path);
    if (path.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    // Whole parts are compared: "a/../b" is refused although it stays inside, while "a..b" passes.
    for (const auto& part : rel) {
        if (part == "..") return {};
    }
    std::filesystem::path full = root_ / rel;
    // A link inside the folder may still point outside it. Only paths that
    // pass through a link need their real path compared with the root's.
    std::error_code ec;
    bool throughLink = false;
    std::filesystem::path walked = root_;
    // The root itself is not tested, so it may be a link.
    for (const auto& part : rel) {
        walked /= part;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(walked, ec))) {
            throughLink = true;
            break;
        }
    }
    if (!throughLink) return full;
    const std::filesystem::path& realRoot = realRoot_;
    if (realRoot.empty()) return {};
    std::filesystem::path realFull = std::filesystem::weakly_canonical(full, ec);
    if (ec) return {};
    auto r = realRoot.begin();
    auto f = realFull.begin();
    // Going part by part keeps a root /a/lev from matching /a/levels, as a plain string prefix
    // would.
    for (; r != realRoot.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator on the root
        if (f == realFull.end() || *r != *f) return {};
    }
    return full;
}

bool DirectoryLevelFiles::exists(const std::string& path) {
    std::filesystem::path full = resolve(path);
    if (full.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(full, ec);
}

std::string DirectoryLevelFiles::wholeText(const std::string& path) {
    std::filesystem::path full = resolve(path);
    if (full.empty()) return {};
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "LEVEL: cannot read %s\n", full.string().c_str());
        return {};
    }
    // An empty file gives the same result as a refused or unreadable one; exists tells a refused
    // path apart.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DirectoryLevelFiles::md5Hex(const std::string& path) {
    std::filesystem::path full = resolve(path);
    if (full.empty()) return {};
    // Room for 32 hex digits and the closing zero; libmd fills this buffer, so nothing needs
    // freeing.
    char digest[MD5_DIGEST_STRING_LENGTH];
    if (MD5File(full.string().c_str(), digest) == nullptr) {
        std::fprintf(stderr, "LEVEL: cannot hash %s\n", full.string().c_str());
        return {};
    }
    return digest;
}

std::string DirectoryLevelFiles::md5OfText(const std::string& bytes) {
    char digest[MD5_DIGEST_STRING_LENGTH];
    // The length is passed along, so zero bytes inside the text are hashed too.
    MD5Data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), digest);
    return digest;
}

}  // namespace vantile

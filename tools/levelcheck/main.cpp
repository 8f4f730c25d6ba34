// vantile-levelcheck: checks level files before they ship and prints one line
// per problem. Exit status 0: no problem; 1: problems; 2: bad arguments or a
// folder (or file) that cannot be used at all.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"

namespace {

const char* const kUsage =
    "usage: vantile-levelcheck [--config FILE] [--art DIR] PATH\n"
    "  PATH           a level folder (level_001.txt, ...) or one level file\n"
    "  --config FILE  config.plist whose backgrounds name the planets (default: the\n"
    "                 config.plist beside the level folder)\n"
    "  --art DIR      generated art folder: mascots and planets must have their pictures\n";

// Returns the exit status for bad arguments, so main can end with it in one statement. The text
// goes to stderr here, while --help prints it to stdout and exits with 0.
int usage(const std::string& why) {
    std::cerr << "levelcheck: " << why << '\n' << kUsage;
    return 2;
}

// The level number in a name like level_012.txt, or 0.
int numberOf(const std::filesystem::path& p) {
    const std::string name = p.filename().string();
    // The length is tested first: with 13 characters known, substr(9) cannot throw and positions 6
    // to 8 exist. For level_012.txt n runs 0, 1, 12; level_000.txt gives 0, the same as a name
    // that does not fit.
    if (name.size() != 13 || name.rfind("level_", 0) != 0 || name.substr(9) != ".txt") return 0;
    int n = 0;
    for (int i = 6; i < 9; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string config;
    std::string art;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--config" || a == "--art") {
            // The value is taken as it stands, even when it starts with "--", and a repeated
            // option keeps the last one.
            if (i + 1 >= argc) return usage(a + " needs a value");
            (a == "--config" ? config : art) = argv[++i];
            continue;
        }
        if (a.rfind("--", 0) == 0) return usage("unknown option '" + a + "'");
        if (!path.empty()) return usage("one PATH only");
        path = a;
    }
    if (path.empty()) return usage("no PATH given");

    std::error_code ec;
    // With ec passed, a path that cannot be examined counts as false instead of throwing.
    const bool isFolder = fs::is_directory(path, ec);
    if (!isFolder && !fs::is_regular_file(path, ec)) {
        std::cerr << "levelcheck: no level file or folder at '" << path << "'\n";
        return 2;
    }
    vantile::CheckWords words;
    words.artDir = art;
    if (!art.empty() && !fs::is_directory(art, ec)) {
        std::cerr << "levelcheck: no art folder at '" << art << "'\n";
        return 2;
    }
    if (config.empty()) {
        const fs::path folder = isFolder ? fs::path(path) : fs::path(path).parent_path();
        // game/levels gives game/levels/../config.plist. A bare level_001.txt has an empty parent
        // path, so "." stands in for it. Failing to read this default only costs the planet
        // checks, whereas a file named with --config ends the run with 2.
        const fs::path beside = (folder.empty() ? fs::path(".") : folder) / ".." / "config.plist";
        if (!vantile::readPlanets(beside.string(), words)) {
            std::cerr << "levelcheck: no config.plist beside the levels; planets are not checked\n";
        }
    } else if (!vantile::readPlanets(config, words)) {
        std::cerr << "levelcheck: cannot read the backgrounds of '" << config << "'\n";
        return 2;
    }

    std::vector<vantile::LevelProblem> problems;
    int levels = 0;
    if (isFolder) {
        const vantile::FolderCheck check = vantile::checkFolder(path, words);
        if (!check.usable) {
            std::cerr << check.error << '\n';
            return 2;
        }
        problems = check.problems;
        levels = check.levels;
    } else {
        if (!fs::is_regular_file(path, ec)) {
            std::cerr << "levelcheck: no level file or folder at '" << path << "'\n";
            return 2;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open shows on `in`. An empty file sets the fail state of `text` instead, so it
        // passes here and is checked as an empty string.
        if (!in && !in.eof()) {
            std::cerr << "levelcheck: cannot read '" << path << "'\n";
            return 2;
        }
        const int n = numberOf(path);
        // Level 0 in a problem means the folder as a whole, so a file without a usable number is
        // reported as level 1.
        problems = vantile::checkLevelText(n > 0 ? n : 1, text.str(), words);
        levels = 1;
    }
    for (const vantile::LevelProblem& p : problems) std::cout << vantile::formatProblem(p) << '\n';
    // The summary goes to stderr, so a check leaves only problem lines on stdout.
    std::cerr << "levelcheck: " << levels << (levels == 1 ? " level, " : " levels, ")
              << problems.size() << (problems.size() == 1 ? " problem\n" : " problems\n");
    return problems.empty() ? 0 : 1;
}

// The level editor's WebAssembly core: the board rules, the simulator's bot and
// statistics and the level check, called from the editor's Web Workers with
// plain C functions (strings in, JSON text out). Every figure comes from the
// same functions vantile-sim and vantile-levelcheck call, so the browser and
// the command line agree play for play.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "board/Level.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelsim/Bot.h"
#include "tools/levelsim/SimStats.h"

namespace {

// The answer of the last call; valid until the next call on this thread.
std::string gAnswer;
// The level the plays run on (editorLoad).
vantile::Level gLevel;

// Appends text as a JSON string.
void appendJson(std::string& out, const std::string& text) {
    out += '"';
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// The words of a space-separated list.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

}  // namespace

extern "C" {

// The level check of one level text of `size` bytes (NUL bytes included, as a
// file may hold them). `planets`: the planet words the configuration knows,
// space-separated; empty leaves the planet unchecked. Answers
// [{"cell":[x,y] or null,"text":...,"line":...,"reading":bool},...].
EMSCRIPTEN_KEEPALIVE const char* editorCheck(int level, const char* bytes, int size,
                                             const char* planets) {
    const std::string text(bytes, static_cast<std::size_t>(size < 0 ? 0 : size));
    vantile::CheckWords words;
    for (const std::string& planet : wordsOf(planets)) words.planets.insert(planet);
    words.planetsKnown = !words.planets.empty();
    const std::vector<vantile::LevelProblem> problems = vantile::checkLevelText(level, text, words);
    gAnswer = "[";
    for (const vantile::LevelProblem& p : problems) {
        if (gAnswer.size() > 1) gAnswer += ',';
        gAnswer += "{\"cell\":";
        gAnswer += p.hasCell ? "[" + std::to_string(p.cell.x) + "," + std::to_string(p.cell.y) + "]"
                             : std::string("null");
        gAnswer += ",\"text\":";
        appendJson(gAnswer, p.text);
        gAnswer += ",\"line\":";
        // A level without a number yet: the check's words without a level in front.
        appendJson(gAnswer, level > 0 ? vantile::formatProblem(p)
                                      : (p.hasCell ? "cell (" + std::to_string(p.cell.x) + "," +
                                                         std::to_string(p.cell.y) + "): "
                                                   : std::string()) +
                                            p.text);
        gAnswer += p.reading ? ",\"reading\":true}" : ",\"reading\":false}";
    }
    gAnswer += ']';
    return gAnswer.c_str();
}

// Parses the level text (`size` bytes) the following plays run on, as the game parses it.
EMSCRIPTEN_KEEPALIVE void editorLoad(const char* bytes, int size) {
    gLevel = vantile::Level(std::string(bytes, static_cast<std::size_t>(size < 0 ? 0 : size)), "");
}

// Plays runs first .. first+count-1 of the loaded level, each seeded as
// vantile-sim seeds run i (userSeed as its --seed), scoring against
// `reference`. Answers the results as seven numbers per play, separated by
// spaces: won, stuck, moves used, goals left, score, stars, moves left.
EMSCRIPTEN_KEEPALIVE const char* editorPlay(int first, int count, double userSeed, int reference) {
    const auto seed = static_cast<uint64_t>(userSeed);
    gAnswer.clear();
    for (int run = first; run < first + count; ++run) {
        const vantile::RunResult r =
            vantile::playRun(gLevel, vantile::runSeed(gLevel.seed, run, seed), reference);
        char line[96];
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d ", r.won ? 1 : 0, r.stuck ? 1 : 0,
                      r.movesUsed, r.goalsLeft, r.score, r.stars, r.movesLeft);
        gAnswer += line;
    }
    return gAnswer.c_str();
}

// The simulator's line for plays given as editorPlay writes them (in run
// order), for level number `level` against `reference`.
EMSCRIPTEN_KEEPALIVE const char* editorSummary(int level, int reference, const char* runs) {
    std::vector<vantile::RunResult> results;
    std::istringstream in(runs);
    int won = 0;
    int stuck = 0;
    vantile::RunResult r;
    while (in >> won >> stuck >> r.movesUsed >> r.goalsLeft >> r.score >> r.stars >> r.movesLeft) {
        r.won = won != 0;
        r.stuck = stuck != 0;
        results.push_back(r);
    }
    gAnswer = vantile::toJsonLine(vantile::summarise(level, results, reference));
    return gAnswer.c_str();
}

// What each one-part cell token "1" .. "99" becomes as the game reads it (Level::applyToken,
// the level format's own table): {"pieces":[kind,...],"blockers":{kind:hits,...},
// "floors":{kind:hits,...},"hidden":[code,...]}. The page's tables (levelfile.js) copy it, and
// the editor's tests hold them to this answer.
EMSCRIPTEN_KEEPALIVE const char* editorKinds() {
    std::string pieces;
    std::string blockers;
    std::string floors;
    std::string hidden;
    const auto add = [](std::string& list, const std::string& item) {
        if (!list.empty()) list += ',';
        list += item;
    };
    for (int code = 1; code <= 99; ++code) {
        vantile::Level::Field field;
        std::vector<int> groups;
        vantile::Level::applyToken(std::to_string(code), field, groups);
        if (!groups.empty()) add(hidden, std::to_string(code));
        if (field.kind != 0) add(pieces, std::to_string(field.kind));
        if (field.hasBlocker)
            add(blockers, "\"" + std::to_string(field.blockerKind) +
                              "\":" + std::to_string(field.blockerLayers));
        if (field.hasBottom)
            add(floors, "\"" + std::to_string(field.bottomKind) +
                            "\":" + std::to_string(field.bottomLayers));
    }
    gAnswer = "{\"pieces\":[" + pieces + "],\"blockers\":{" + blockers + "},\"floors\":{" + floors +
              "},\"hidden\":[" + hidden + "]}";
    return gAnswer.c_str();
}

}  // extern "C"

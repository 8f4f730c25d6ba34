/*
 * Turns the record of a play into line-based text and back, and checks that a record fits the
 * levels now loaded. Writing emits the lines in a fixed order. Reading splits the text into lines
 * and words, passes numbers through range checks, and gives up at the first fault it meets with an
 * error, a line and a reason. One table of input words serves both directions, but the arguments
 * of each input kind are laid out separately in writeReplayText and readInputBody, which must
 * change together. checkReplayLevel comes after a successful read, because it relies on a level
 * number of at least 1.
 */
#include "play/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vantile {

namespace {

// Written as one piece, but readReplayText compares its two words separately, so a change here
// needs the same change there.
constexpr std::string_view kHeader = "vantile replay";
// Used only to test whether a name is known, so the order has no effect in this file.
constexpr const char* kBoosterNames[4] = {"rocket", "gun", "bomb", "dynamite"};
// Bounds that keep a hostile file from asking for absurd work or values.
constexpr int kMaxInputs = 1000000;
constexpr double kMaxTime = 1.0e7;  // seconds (about four months of play)
// Upper limit for a booster count and for the moves of one extra_moves input. It lies well inside
// int, so the casts after readInt lose nothing.
constexpr int kMaxCount = 1000000;

// Ties a kind to its word in the text. A new kind needs a row below, a case in readInputBody and,
// if it carries arguments, one in writeReplayText. Without the row it is written as "?", which the
// reader refuses.
struct InputWord {
    ReplayInputKind kind;
    const char* word;
};
constexpr InputWord kInputWords[] = {
    {ReplayInputKind::Swap, "swap"},
    {ReplayInputKind::Booster, "booster"},
    {ReplayInputKind::Apply, "apply"},
    {ReplayInputKind::Disarm, "disarm"},
    {ReplayInputKind::SkipTutorial, "skip_tutorial"},
    {ReplayInputKind::SkipBoosterTutorial, "skip_booster_tutorial"},
    {ReplayInputKind::Home, "home"},
    {ReplayInputKind::Reward, "reward"},
    {ReplayInputKind::ExtraMoves, "extra_moves"},
};

// Times are written with millisecond precision; the play's clock is read back as written.
std::string timeText(double seconds) {
    char buffer[64];
    // Finer digits are lost here: 2.3504 becomes "2.350", so a record with such a time does not
    // compare equal to the copy read back from its text.
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

// The words are views into the caller's text and stay valid only as long as it does, which is why
// names and digests are copied into strings before they are kept. A run of spaces counts as one
// separator and outer spaces yield no empty word: " level  7 " gives "level" and "7".
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // After trailing spaces start equals i at the end of the line, and no word is added.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Accepts a number only if it fills the whole word and lies in low..high, both included; out is
// untouched on failure. from_chars skips no spaces and takes no plus sign, so "7x", "+7" and an
// empty word fail, as does a value too large for int64_t. Callers pass a range that fits the type
// they cast to afterwards.
bool readInt(std::string_view word, int64_t low, int64_t high, int64_t& out) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

bool readTime(std::string_view word, double& out) {
    // Together with the character test below, this keeps out forms strtod would accept by itself:
    // signs, exponents, hex, "inf" and "nan".
    if (word.empty() || word.size() > 32) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    // strtod needs a terminated string, which a view into the middle of a line does not provide.
    std::string copy(word);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so comparing end refuses "1.2.3" (stopped
    // at the second dot) and "." (nothing converted).
    if (end != copy.c_str() + copy.size() || !std::isfinite(value) || value < 0 || value > kMaxTime)
        return false;
    out = value;
    return true;
}

bool readCell(std::string_view x, std::string_view y, Coords& out) {
    int64_t cx = 0;
    int64_t cy = 0;
    // Both coordinates must lie in 0..8 before out is written, so a half-read cell never reaches
    // the input.
    if (!readInt(x, 0, 8, cx) || !readInt(y, 0, 8, cy)) return false;
    out = Coords{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
    return true;
}

bool isBoosterName(std::string_view name) {
    for (const char* known : kBoosterNames)
        if (name == known) return true;
    return false;
}

bool readDigest(std::string_view word) {
    // Only lowercase hex passes. The digest is later compared with Level::hash as plain text,
    // where letter case counts.
    if (word.size() != 32) return false;
    for (char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Reads the words after "input TIME" into the input; false when they do not fit the kind.
bool readInputBody(const std::vector<std::string_view>& w, ReplayInput& input) {
    // The vector still starts with "input" and the time, so the kind's word is at index 2 and its
    // arguments begin at index 3.
    if (w.size() < 3) return false;
    const std::string_view word = w[2];
    const InputWord* found = nullptr;
    for (const InputWord& entry : kInputWords)
        if (word == entry.word) found = &entry;
    if (found == nullptr) return false;
    input.kind = found->kind;
    // The size check above keeps this unsigned subtraction from wrapping. Each case tests the
    // exact count before it touches w[3] or later words. For "input 2.350 swap 3 4 3 5" there are
    // 7 words, so args is 4.
    const std::size_t args = w.size() - 3;
    switch (input.kind) {
        case ReplayInputKind::Swap: {
            if (args != 4 || !readCell(w[3], w[4], input.a) || !readCell(w[5], w[6], input.b))
                return false;
            // Only neighbours can be swapped.
            int dx = std::abs(input.a.x - input.b.x);
            int dy = std::abs(input.a.y - input.b.y);
            // From 3 4 to 3 5 the sum is 0 + 1 and the swap passes. A diagonal such as 3 4 to 4 5
            // gives 2 and a cell paired with itself gives 0, and both are refused.
            return dx + dy == 1;
        }
        case ReplayInputKind::Booster:
        case ReplayInputKind::Reward:
            if (args != 1 || !isBoosterName(w[3])) return false;
            input.name = std::string(w[3]);
            return true;
        case ReplayInputKind::Apply:
            return args == 2 && readCell(w[3], w[4], input.a);
        case ReplayInputKind::ExtraMoves: {
            int64_t count = 0;
            if (args != 1 || !readInt(w[3], 1, kMaxCount, count)) return false;
            input.count = static_cast<int>(count);
            return true;
        }
        case ReplayInputKind::Disarm:
        case ReplayInputKind::SkipTutorial:
        case ReplayInputKind::SkipBoosterTutorial:
        case ReplayInputKind::Home:
            return args == 0;
    }
    // Every listed kind returns inside the switch. Leaving out a default lets the compiler warn
    // when a new kind has no case.
    return false;
}

ReplayReadResult refuse(ReplayError error, int line, std::string reason) {
    ReplayReadResult result;
    result.error = error;
    result.line = line;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

const char* replayInputWord(ReplayInputKind kind) {
    for (const InputWord& entry : kInputWords)
        if (entry.kind == kind) return entry.word;
    return "?";
}

const char* playEndWord(PlayEnd end) {
    switch (end) {
        case PlayEnd::Won:
            return "won";
        case PlayEnd::Lost:
            return "lost";
        case PlayEnd::Left:
            return "left";
    }
    // A value outside the enum still gets a word the reader knows.
    return "left";
}

// The order of lines is one readReplayText accepts: header items, inputs, end_time, outcome, end.
// Values are not checked here, so a record outside the reader's ranges produces text that the
// reader will refuse.
std::string writeReplayText(const ReplayRecord& record) {
    std::string text;
    // Appends " value" (or "value" at a line's start).
    auto put = [&text](std::string_view value) {
        // The last character written tells where the line stands, so callers never handle
        // separators: "level", then 7, gives "level 7".
        if (!text.empty() && text.back() != '\n') text += ' ';
        text += value;
    };
    // long long holds the full range of both seeds; an engine seed of 3735928559 would not fit a
    // 32-bit int.
    auto num = [&put](long long value) { put(std::to_string(value)); };
    auto endLine = [&text] { text += '\n'; };

    put(kHeader);
    num(record.format);
    endLine();
    put("level");
    num(record.level);
    endLine();
    put("digest");
    put(record.digest);
    endLine();
    put("board_seed");
    num(record.boardSeed);
    endLine();
    put("engine_seed");
    num(record.engineSeed);
    endLine();
    put("boosters");
    num(record.boosters.activated ? 1 : 0);
    for (int count : record.boosters.counts) num(count);
    endLine();
    for (const ReplayInput& input : record.inputs) {
        put("input");
        put(timeText(input.time));
        put(replayInputWord(input.kind));
        switch (input.kind) {
            case ReplayInputKind::Swap:
                num(input.a.x);
                num(input.a.y);
                num(input.b.x);
                num(input.b.y);
                break;
            case ReplayInputKind::Booster:
            case ReplayInputKind::Reward:
                put(input.name);
                break;
            case ReplayInputKind::Apply:
                num(input.a.x);
                num(input.a.y);
                break;
            case ReplayInputKind::ExtraMoves:
                num(input.count);
                break;
            // The other kinds have no arguments, so their line ends with the word, and
            // readInputBody demands exactly that.
            default:
                break;
        }
        endLine();
    }
    put("end_time");
    put(timeText(record.endTime));
    endLine();
    const ReplayOutcome& o = record.outcome;
    put("outcome");
    put(playEndWord(o.end));
    num(o.score);
    num(o.stars);
    num(o.movesLeft);
    endLine();
    put("end");
    // The reader compares this count with the inputs it found, which reveals input lines lost from
    // the middle of the file.
    num(static_cast<long long>(record.inputs.size()));
    endLine();
    return text;
}

ReplayReadResult readReplayText(std::string_view text, ReplayRecord& record) {
    // Inputs are appended below and the placement check asks whether the list is empty, so
    // leftovers from an earlier use of the record would upset both.
    record = ReplayRecord{};
    // Lines, each ended by '\n'. A last line without its newline was cut short.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    bool lastComplete = true;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            lastComplete = false;
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        // After a final newline start equals text.size() and the loop ends, so a closing newline
        // adds no empty line.
        start = nl + 1;
    }
    if (lines.empty()) return refuse(ReplayError::NotAReplay, 1, "empty file");

    // Header: "vantile replay N".
    {
        std::vector<std::string_view> w = splitWords(lines[0]);
        int64_t format = 0;
        if (w.size() != 3 || w[0] != "vantile" || w[1] != "replay")
            return refuse(ReplayError::NotAReplay, 1, "not a replay (no 'vantile replay' header)");
        // The upper bound is INT32_MAX rather than kFormat so that a higher format number is
        // reported as newer instead of malformed.
        if (!readInt(w[2], 1, INT32_MAX, format))
            return refuse(ReplayError::Malformed, 1, "bad format number");
        if (format > ReplayRecord::kFormat)
            return refuse(ReplayError::NewerFormat, 1,
                          "format " + std::string(w[2]) + " is newer than this game reads (" +
                              std::to_string(ReplayRecord::kFormat) + ")");
        record.format = static_cast<int>(format);
    }

    // The end line is checked first: a file cut short says so, whatever line it broke in.
    const std::size_t last = lines.size() - 1;
    // With only a header in the file, this is the header line itself; its first word is not "end",
    // so the file is refused as cut short.
    std::vector<std::string_view> endWords = splitWords(lines[last]);
    int64_t endCount = -1;
    // The missing newline matters even if the words look right: "end 123" cut to "end 12" would
    // otherwise pass as a valid count of 12.
    if (!lastComplete || endWords.size() != 2 || endWords[0] != "end" ||
        !readInt(endWords[1], 0, kMaxInputs, endCount))
        return refuse(ReplayError::Truncated, static_cast<int>(lines.size()),
                      "cut short (no end line)");

    // Indexed by slot: 0 to 4 for the header items, 5 for end_time. Input and outcome lines leave
    // the loop body through continue and never reach this array.
    bool seen[6] = {false, false, false, false, false, false};  // level .. outcome
    bool sawEndTime = false;
    bool sawOutcome = false;
    double lastTime = 0;
    for (std::size_t i = 1; i < last; ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        std::vector<std::string_view> w = splitWords(lines[i]);
        if (w.empty()) return refuse(ReplayError::Malformed, lineNo, "empty line");
        const std::string_view key = w[0];
        auto bad = [&](const char* what) {
            return refuse(ReplayError::Malformed, lineNo, std::string("bad ") + what);
        };
        // Nothing may stand between the outcome and the end line, which also rules out a second
        // outcome.
        if (sawOutcome) return refuse(ReplayError::Malformed, lineNo, "line after the outcome");
        if (key == "input") {
            if (sawEndTime) return refuse(ReplayError::Malformed, lineNo, "input after end_time");
            if (record.inputs.size() >= static_cast<std::size_t>(kMaxInputs))
                return bad("input: too many");
            ReplayInput input;
            if (w.size() < 3 || !readTime(w[1], input.time)) return bad("input time");
            // Equal times pass, since two inputs less than a millisecond apart can be written
            // alike: 4.1001 and 4.1003 both become "4.100".
            if (input.time < lastTime) return bad("input time (goes back)");
            if (!readInputBody(w, input)) return bad("input");
            lastTime = input.time;
            record.inputs.push_back(std::move(input));
            continue;
        }
        int slot = -1;
        int64_t value = 0;
        if (key == "level") {
            slot = 0;
            if (w.size() != 2 || !readInt(w[1], 1, INT32_MAX, value)) return bad("level");
            record.level = static_cast<int>(value);
        } else if (key == "digest") {
            slot = 1;
            if (w.size() != 2 || !readDigest(w[1])) return bad("digest");
            record.digest = std::string(w[1]);
        } else if (key == "board_seed") {
            slot = 2;
            if (w.size() != 2 || !readInt(w[1], INT32_MIN, INT32_MAX, value))
                return bad("board_seed");
            record.boardSeed = static_cast<int32_t>(value);
        } else if (key == "engine_seed") {
            slot = 3;
            // The value is read as int64_t because the upper half of the uint32_t range does not
            // fit int32_t.
            if (w.size() != 2 || !readInt(w[1], 0, UINT32_MAX, value)) return bad("engine_seed");
            record.engineSeed = static_cast<uint32_t>(value);
        } else if (key == "boosters") {
            slot = 4;
            if (w.size() != 6 || !readInt(w[1], 0, 1, value)) return bad("boosters");
            record.boosters.activated = value == 1;
            for (int b = 0; b < 4; ++b) {
                // The six words are the key, the activated flag and four counts, so b = 0..3 reads
                // w[2] to w[5].
                if (!readInt(w[2 + b], 0, kMaxCount, value)) return bad("boosters");
                record.boosters.counts[b] = static_cast<int>(value);
            }
        } else if (key == "end_time") {
            slot = 5;
            // readTime must run first, as the comparison uses the value it just stored. lastTime
            // is the time of the last input, or 0 without inputs.
            if (w.size() != 2 || !readTime(w[1], record.endTime) || record.endTime < lastTime)
                return bad("end_time");
            sawEndTime = true;
        } else if (key == "outcome") {
            if (!sawEndTime)
                return refuse(ReplayError::Malformed, lineNo, "outcome before end_time");
            ReplayOutcome& o = record.outcome;
            if (w.size() != 5) return bad("outcome");
            if (w[1] == "won") {
                o.end = PlayEnd::Won;
            } else if (w[1] == "lost") {
                o.end = PlayEnd::Lost;
            } else if (w[1] == "left") {
                o.end = PlayEnd::Left;
            } else {
                return bad("outcome");
            }
            int64_t score = 0;
            int64_t stars = 0;
            int64_t moves = 0;
            if (!readInt(w[2], INT32_MIN, INT32_MAX, score) || !readInt(w[3], 0, 3, stars) ||
                !readInt(w[4], INT32_MIN, INT32_MAX, moves))
                return bad("outcome");
            o.score = static_cast<int>(score);
            o.stars = static_cast<int>(stars);
            o.movesLeft = static_cast<int>(moves);
            sawOutcome = true;
            continue;
        } else {
            return refuse(ReplayError::Malformed, lineNo,
                          "unknown line '" + std::string(key) + "'");
        }
        // Only end_time (slot 5) may follow an input. The line's own values were checked earlier,
        // so a bad value is reported ahead of a bad position.
        if (!record.inputs.empty() && slot != 5)
            return refuse(ReplayError::Malformed, lineNo, "header line after an input");
        if (seen[slot]) return refuse(ReplayError::Malformed, lineNo, "repeated line");
        seen[slot] = true;
    }
    // For instance, "end 3" after two input lines is refused as cut short, although the end line
    // itself is whole.
    if (static_cast<std::size_t>(endCount) != record.inputs.size())
        return refuse(ReplayError::Truncated, static_cast<int>(lines.size()),
                      "cut short (the end line counts " + std::to_string(endCount) +
                          " inputs, the file holds " + std::to_string(record.inputs.size()) + ")");
    // Must stay in the order of slots 0 to 4, since the index of an unset flag picks the name for
    // the message.
    const char* names[5] = {"level", "digest", "board_seed", "engine_seed", "boosters"};
    for (int s = 0; s < 5; ++s)
        if (!seen[s])
            return refuse(ReplayError::Malformed, 0, std::string("no ") + names[s] + " line");
    if (!sawEndTime || !sawOutcome)
        return refuse(ReplayError::Malformed, 0, "no end_time or outcome line");
    // A default result carries ReplayError::None, which ok() reports as success.
    return {};
}

ReplayReadResult checkReplayLevel(const ReplayRecord& record, const std::vector<Level>& levels) {
    if (levels.empty()) return refuse(ReplayError::OtherLevel, 0, "the game has no levels");
    // The list repeats past its end: with 5 levels, level 7 gives index 6 % 5 = 1, the second
    // level. A level below 1 would turn into a huge unsigned index, which the reader's lower bound
    // of 1 prevents.
    const Level& level = levels[static_cast<std::size_t>(record.level - 1) % levels.size()];
    if (level.hash != record.digest)
        return refuse(ReplayError::OtherLevel, 0,
                      "recorded on another file of level " + std::to_string(record.level) +
                          " (digest " + record.digest + ", the game has " + level.hash + ")");
    // The record states the seed apart from the digest, so the two could disagree within one file;
    // this catches that case.
    if (level.seed != record.boardSeed)
        return refuse(ReplayError::OtherLevel, 0,
                      "board seed " + std::to_string(record.boardSeed) + " differs from level " +
                          std::to_string(record.level) + "'s " + std::to_string(level.seed));
    return {};
}

}  // namespace vantile

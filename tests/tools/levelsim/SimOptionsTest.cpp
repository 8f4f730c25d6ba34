/*
 * Checks how the simulator's command line becomes option values, and which argument lists are
 * turned down. Two tables drive most of it: each row of the first pairs an argument list with the
 * options it must give, while each row of the second must be refused with a one-line reason. Both
 * go through parseArgs, which reports through an ok flag, an error text and the parsed options.
 * The remaining tests cover the bot choice, the usage and help texts, and parseNumber on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelsim/SimOptions.h"

namespace vantile {

namespace {

// The table rows fill these fields by position, so a field added or moved here shifts the meaning
// of every row. The bot option has no field; BotOption checks it.
struct GoodCase {
    std::vector<std::string> args;
    std::string dir;
    int runs;
    int first;
    int last;
    int threads;
    uint64_t seed;
    bool help;
};

class GoodArgs : public ::testing::TestWithParam<GoodCase> {};

// Stops at a failed parse, printing its error, so that options from a refused list are not
// compared.
TEST_P(GoodArgs, ReadsEveryOption) {
    const GoodCase& c = GetParam();
    const ParsedArgs p = parseArgs(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.dir, c.dir);
    EXPECT_EQ(p.options.runs, c.runs);
    EXPECT_EQ(p.options.firstLevel, c.first);
    EXPECT_EQ(p.options.lastLevel, c.last);
    EXPECT_EQ(p.options.threads, c.threads);
    EXPECT_EQ(p.options.seed, c.seed);
    EXPECT_EQ(p.options.help, c.help);
}

// The first row fixes the defaults: 100 runs, levels from 1 to 0, threads 0, seed 0. A single
// level such as "5" sets both ends to 5, and a repeated option takes its last value, so runs 3 and
// then 9 give 9. The long seed is 2^64 - 1, the largest a uint64_t holds.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodArgs,
    ::testing::Values(
        GoodCase{{}, "assets/levels", 100, 1, 0, 0, 0, false},
        GoodCase{{"--runs", "5"}, "assets/levels", 5, 1, 0, 0, 0, false},
        GoodCase{{"--runs=7"}, "assets/levels", 7, 1, 0, 0, 0, false},
        GoodCase{{"--runs", "1000000"}, "assets/levels", 1000000, 1, 0, 0, 0, false},
        GoodCase{{"--levels", "3-7"}, "assets/levels", 100, 3, 7, 0, 0, false},
        GoodCase{{"--levels", "5"}, "assets/levels", 100, 5, 5, 0, 0, false},
        GoodCase{{"--levels=4-4"}, "assets/levels", 100, 4, 4, 0, 0, false},
        GoodCase{{"--threads", "4"}, "assets/levels", 100, 1, 0, 4, 0, false},
        GoodCase{{"--seed", "18446744073709551615"},
                 "assets/levels",
                 100,
                 1,
                 0,
                 0,
                 18446744073709551615ULL,
                 false},
        GoodCase{{"--dir", "/tmp/x", "--runs", "3", "--runs", "9"}, "/tmp/x", 9, 1, 0, 0, 0, false},
        GoodCase{{"--help"}, "assets/levels", 100, 1, 0, 0, 0, true},
        GoodCase{
            {"--dir=my levels", "--threads=1", "--seed=0"}, "my levels", 100, 1, 0, 1, 0, false}));

class BadArgs : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadArgs, AreRefusedWithAReason) {
    const ParsedArgs p = parseArgs(GetParam());
    EXPECT_FALSE(p.ok);
    EXPECT_FALSE(p.error.empty());
    EXPECT_EQ(p.error.find('\n'), std::string::npos);
}

// Several rows sit one step past an accepted row: 1000001 runs against 1000000, and seed 2^64
// against 2^64 - 1. Signs, leading blanks and trailing letters are refused rather than skipped, a
// range may not run backwards, and bot names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArgs,
    ::testing::Values(
        std::vector<std::string>{"--runs"}, std::vector<std::string>{"--runs", "0"},
        std::vector<std::string>{"--runs", "-3"}, std::vector<std::string>{"--runs", "+3"},
        std::vector<std::string>{"--runs", "12x"}, std::vector<std::string>{"--runs", " 12"},
        std::vector<std::string>{"--runs", "1000001"}, std::vector<std::string>{"--runs="},
        std::vector<std::string>{"--levels", "7-3"}, std::vector<std::string>{"--levels", "0"},
        std::vector<std::string>{"--levels", "3-"}, std::vector<std::string>{"--levels", "-3"},
        std::vector<std::string>{"--levels", "a-b"}, std::vector<std::string>{"--levels", "1000"},
        std::vector<std::string>{"--threads", "0"}, std::vector<std::string>{"--threads", "1025"},
        std::vector<std::string>{"--seed", "18446744073709551616"},
        std::vector<std::string>{"--seed", "-1"}, std::vector<std::string>{"--dir"},
        std::vector<std::string>{"--dir", ""}, std::vector<std::string>{"--bogus"},
        std::vector<std::string>{"levels"}, std::vector<std::string>{"-h"},
        std::vector<std::string>{"--help=yes"}, std::vector<std::string>{"--runs", "5", "extra"},
        std::vector<std::string>{"--bot"}, std::vector<std::string>{"--bot", "smart"},
        std::vector<std::string>{"--bot", "Weak"}, std::vector<std::string>{"--bot="}));

TEST(BotOption, NamesOneOfTheBotsOrNoneByDefault) {
    EXPECT_EQ(parseArgs({}).options.bot, "") << "without --bot the lines stay as they were";
    for (const char* bot : {"greedy", "weak", "both"}) {
        const ParsedArgs spaced = parseArgs({"--bot", bot});
        ASSERT_TRUE(spaced.ok) << spaced.error;
        EXPECT_EQ(spaced.options.bot, bot);
        EXPECT_EQ(parseArgs({std::string("--bot=") + bot}).options.bot, bot);
    }
}

TEST(Usage, IsOneLineNamingEveryOption) {
    const std::string u = usageLine();
    EXPECT_EQ(u.find('\n'), std::string::npos);
    for (const char* option :
         {"--dir", "--runs", "--levels", "--threads", "--seed", "--bot", "--help"}) {
        EXPECT_NE(u.find(option), std::string::npos) << option;
        EXPECT_NE(helpText().find(option), std::string::npos) << option;
    }
}

TEST(ParseNumber, KeepsToItsRange) {
    // Starts outside the tested range, so a call that returns true without writing 0 is noticed.
    uint64_t v = 77;
    EXPECT_TRUE(parseNumber("0", 0, 5, v));
    EXPECT_EQ(v, 0u);
    EXPECT_TRUE(parseNumber("5", 0, 5, v));
    EXPECT_EQ(v, 5u);
    EXPECT_FALSE(parseNumber("6", 0, 5, v));
    EXPECT_EQ(v, 5u) << "a refused number leaves the output alone";
    EXPECT_FALSE(parseNumber("", 0, 5, v));
    // Twenty nines exceed 2^64 - 1. The range here is the whole type, so a value that wrapped
    // around would pass a plain range check; the overflow itself has to be detected.
    EXPECT_FALSE(parseNumber("99999999999999999999", 0, UINT64_MAX, v));
}

}  // namespace

}  // namespace vantile

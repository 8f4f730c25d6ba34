// Loading and saving "context.plist": defaults, first start, conversions, the
// interstitial count on load, unreadable files, unsafe values and the
// interoperability with an independent property-list reader and writer.
#include <algorithm>
#include <cctype>

#include "ProfileFixture.h"
#include "engine/core/Plist.h"
#include "platform/Spawn.h"

namespace vantile {

namespace {

using engine::Value;
using engine::ValueMap;

// The tests count on a clock standing at 1700000000 seconds. It shows up in milliseconds at the
// start of a new user id and in seconds in the name of a file kept aside.
class ContextFileTest : public ProfileTest {};

// Digits, a hyphen, digits.
bool isUserId(const std::string& id) {
    // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // all_of is true for an empty range, so the position of the hyphen is checked as well: without
    // that "-5" and "5-" would pass. A second hyphen, as in "1-2-3", fails the digit check of the
    // second part.
    const size_t hyphen = id.find('-');
    return hyphen != std::string::npos && hyphen > 0 && hyphen + 1 < id.size() &&
           std::all_of(id.begin(), id.begin() + static_cast<long>(hyphen), digit) &&
           std::all_of(id.begin() + static_cast<long>(hyphen) + 1, id.end(), digit);
}

TEST_F(ContextFileTest, FirstStartWritesDefaultsAndAUserId) {
    ASSERT_FALSE(exists(Context::kFileName));
    ctx()->load();
    ASSERT_TRUE(exists(Context::kFileName));
    // The defaults and the new id go out in one save, not one save each.
    EXPECT_EQ(ctx()->saveCount(), 1);
    EXPECT_TRUE(isUserId(ctx()->userid)) << ctx()->userid;
    // The time part of the id is the clock in milliseconds.
    EXPECT_EQ(ctx()->userid.substr(0, ctx()->userid.find('-')), "1700000000000");

    // From here on the file is checked and not the members, so a key that is set in memory but not
    // written would be noticed.
    ValueMap d = saved();
    EXPECT_EQ(d.at("userid").asString(), ctx()->userid);
    EXPECT_TRUE(d.at("musicOn").asBool());
    EXPECT_TRUE(d.at("soundOn").asBool());
    EXPECT_TRUE(d.at("notifOn").asBool());
    EXPECT_EQ(d.at("lives").asInt(), 5);
    EXPECT_EQ(d.at("lang").asString(), "en");
    EXPECT_EQ(d.at("interstitial_level_limit").asInt(), 4);
    EXPECT_EQ(d.at("interstitial_count_limit").asInt(), 3);
    EXPECT_EQ(d.at("interstitial_after_limit").asInt(), 60);
    EXPECT_EQ(d.at("interstitial_timeout_limit").asInt(), 10);
    EXPECT_EQ(d.at("interstitial_count").asInt(), 0);
    EXPECT_EQ(d.at("terms").asInt(), 0);
    // welcomed is a bool in memory but an integer in the file, while musicOn is stored as a bool.
    // The kinds are part of the format, so they are checked apart from the values.
    EXPECT_EQ(d.at("welcomed").getType(), Value::Type::Integer);
    EXPECT_EQ(d.at("lastLivesUpdated").getType(), Value::Type::Double);
}

// The keys whose values differ between two saved dictionaries (or that only one
// of them has).
std::vector<std::string> differingKeys(const ValueMap& a, const ValueMap& b) {
    // The first loop reports keys that b lacks or holds with another value; the second adds those
    // that only b has. A key is therefore reported once, and the result is empty exactly when the
    // dictionaries are equal.
    std::vector<std::string> out;
    for (const auto& [key, value] : a) {
        auto it = b.find(key);
        if (it == b.end() || it->second != value) out.push_back(key);
    }
    for (const auto& [key, value] : b) {
        if (a.count(key) == 0) out.push_back(key);
    }
    return out;
}

// The text of a file in tests/profile/fixtures.
std::string fixture(const std::string& name) {
    // Binary mode keeps the bytes as they are, which the comparisons with a saved file need. A
    // file that cannot be opened yields an empty string, not an error.
    std::ifstream in(std::string(VANTILE_PROFILE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ContextFileTest, NewResetAndFirstStartContextsSaveTheSameDictionary) {
    const ValueMap fresh = Context{}.toValueMap();

    // The singleton after loading a profile that differs in every field and
    // saving it again, then reset.
    writeFile(Context::kFileName, fixture("context_every_field.plist"));
    ctx()->load();
    // The fixture has the music off, so this is a change and causes a save. Without it the save
    // count would be 0 before the reset too, and the check for 0 below would prove nothing.
    ctx()->setMusicOn(true);
    // The table must hold something now, or finding it empty after the reset would say nothing
    // about reset().
    ASSERT_FALSE(ctx()->langTable.items().empty());
    ctx()->reset();
    EXPECT_EQ(ctx()->saveCount(), 0);
    EXPECT_TRUE(ctx()->langTable.items().empty());
    const ValueMap reset = ctx()->toValueMap();

    // A first start: no file.
    std::filesystem::remove(path(Context::kFileName));
    // The context was reset and the file removed, so this load takes the path of a first start and
    // generates a user id.
    ctx()->load();
    ValueMap firstStart = saved();
    // The user id is the one thing a first start makes up.
    EXPECT_TRUE(isUserId(firstStart["userid"].asString()));
    // The generated id is blanked in this copy so that the remaining fields can be compared
    // directly with those of a fresh context.
    firstStart["userid"] = "";

    EXPECT_EQ(differingKeys(fresh, reset), std::vector<std::string>{});
    EXPECT_EQ(differingKeys(fresh, firstStart), std::vector<std::string>{});
    // The interstitial policy of a player the remote configuration never
    // reached, whether or not the profile was loaded yet.
    EXPECT_EQ(fresh.at("interstitial_level_limit").asInt(), 4);
    EXPECT_EQ(fresh.at("lang").asString(), "en");
    // The text packs the four limits, each behind a letter: 60 for the after limit, 3 for the
    // count, 4 for the level and 10 for the timeout, the same defaults that a first start saves.
    EXPECT_EQ(Context{}.getRemoteConfig(), "a60c3l4t10");
}

// Each saved field set away from its default: the change shows under its key
// alone, and a save and a load bring it back without anything else changing.
struct FieldCase {
    const char* key;
    // A plain function pointer is enough because the lambdas in the table capture nothing. Each
    // must change one saved field to something other than its default, or the round trip test
    // stops at its check for a single differing key.
    void (*change)(Context&);
};
// GoogleTest looks this printer up by its name.
void PrintTo(const FieldCase& c, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << c.key;
}

// A new saved field needs a row here: the test below compares these keys with those that
// toValueMap writes.
const FieldCase kFieldCases[] = {
    {"musicOn", [](Context& c) { c.musicOn = false; }},
    {"soundOn", [](Context& c) { c.soundOn = false; }},
    {"notifOn", [](Context& c) { c.notifOn = false; }},
    {"lives", [](Context& c) { c.lives = -3; }},
    {"lastLivesUpdated", [](Context& c) { c.lastLivesUpdated = 1700000001.5; }},
    {"lastDailyGiftClaimed", [](Context& c) { c.lastDailyGiftClaimed = 1700000002.25; }},
    {"lastDailyLotteryClaimed", [](Context& c) { c.lastDailyLotteryClaimed = 1700000003.125; }},
    {"boosters_activated", [](Context& c) { c.boostersActivated = true; }},
    {"boosters",
     [](Context& c) {
         c.boosters = {{"gun", 1}, {"rocket", 7}, {"bomb", 0}};
     }},
    {"collected",
     [](Context& c) {
         c.collected = {{41, 3}, {5, 1}};
     }},
    {"scores",
     [](Context& c) {
         c.scores = {{7, 99}, {0, 120}, {1, 0}};
     }},
    {"achievements",
     [](Context& c) {
         c.achievements = {{9, "gold", 0}, {2, "bronze", 0}, {2, "silver", 0}};
     }},
    {"lang", [](Context& c) { c.lang = "ru"; }},
    {"userid", [](Context& c) { c.userid = "player <1> & 2"; }},
    {"toNotifyFullOfLives", [](Context& c) { c.toNotifyFullOfLives = 1.5; }},
    {"toNotifyReminder1Day", [](Context& c) { c.toNotifyReminder1Day = 2.5; }},
    {"toNotifyReminder3Day", [](Context& c) { c.toNotifyReminder3Day = -3.5; }},
    {"adLivesAfter", [](Context& c) { c.adLivesAfter = 4.5; }},
    {"adMovesAfter", [](Context& c) { c.adMovesAfter = 5.5; }},
    {"adLotteryAfter", [](Context& c) { c.adLotteryAfter = 6.5; }},
    {"adBoostersAfter", [](Context& c) { c.adBoostersAfter = 7.5; }},
    {"adMovesCount", [](Context& c) { c.adMovesCount = 8; }},
    {"adBoostersCount", [](Context& c) { c.adBoostersCount = 9; }},
    {"welcomed", [](Context& c) { c.welcomed = true; }},
    {"rated", [](Context& c) { c.rated = 3; }},
    {"intentionally_set_lang", [](Context& c) { c.intentionallySetLang = 1; }},
    {"interstitial_count", [](Context& c) { c.interstitialCount = -10000000; }},
    {"interstitial_last", [](Context& c) { c.interstitialLast = 10.25; }},
    {"interstitial_level_limit", [](Context& c) { c.interstitialLevelLimit = 6; }},
    {"interstitial_count_limit", [](Context& c) { c.interstitialCountLimit = 2; }},
    {"interstitial_after_limit", [](Context& c) { c.interstitialAfterLimit = 30; }},
    {"interstitial_timeout_limit", [](Context& c) { c.interstitialTimeoutLimit = 12; }},
    {"terms", [](Context& c) { c.terms = 1; }},
};

TEST(SavedFields, EveryKeyASaveWritesHasARoundTripCase) {
    std::vector<std::string> cases;
    for (const FieldCase& c : kFieldCases) cases.emplace_back(c.key);
    // The keys of the dictionary come in ascending order, so the cases are sorted to match and the
    // rows of the table may stand in any order. A row too few, a row too many and a repeated row
    // all make the lists differ.
    std::sort(cases.begin(), cases.end());
    std::vector<std::string> keys;
    for (const auto& [key, value] : Context{}.toValueMap()) keys.push_back(key);
    EXPECT_EQ(cases, keys);
}

class SavedFieldRoundTrip : public ContextFileTest,
                            public ::testing::WithParamInterface<FieldCase> {};

TEST_P(SavedFieldRoundTrip, SurvivesASaveAndALoad) {
    // Loading first lets the first start generate its id and save. The id is then the same in both
    // snapshots and does not show up as a difference.
    ctx()->load();
    const ValueMap before = ctx()->toValueMap();
    GetParam().change(*ctx());
    const ValueMap changed = ctx()->toValueMap();
    // Exactly one key may differ. This catches a change that reaches no key as well as one that
    // spills into another field.
    ASSERT_EQ(differingKeys(before, changed), std::vector<std::string>{GetParam().key});

    ASSERT_TRUE(ctx()->update());
    // The reset clears the members, so the values compared below can only come from the file.
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(ctx()->saveCount(), 0);  // nothing had to be generated
    // Loading hands back what was saved without adjusting it: lives at -3 stay at -3, because
    // regeneration happens in getLives() and not in load().
    EXPECT_EQ(differingKeys(changed, ctx()->toValueMap()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Fields, SavedFieldRoundTrip, ::testing::ValuesIn(kFieldCases),
                         [](const auto& param) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and requires them to be unique. Dropping the underscores, as in
                             // "boostersactivated", leaves the keys of the table distinct.
                             std::string name = param.param.key;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// Files the game wrote before its saved fields became one table (the two
// context_*.plist fixtures) load into the same members and are written back
// byte for byte.
TEST_F(ContextFileTest, OlderFileWithEveryFieldLoadsUnchanged) {
    const std::string before = fixture("context_every_field.plist");
    ASSERT_FALSE(before.empty());
    writeFile(Context::kFileName, before);
    // The device language differs from the stored "ru", so the check of lang below shows that the
    // stored one wins.
    deviceLanguage_ = "de";
    ctx()->load();
    Context* c = ctx();
    // A file with every field needs nothing generated or derived, so loading it must not write.
    EXPECT_EQ(c->saveCount(), 0);
    EXPECT_FALSE(c->musicOn);
    EXPECT_FALSE(c->soundOn);
    EXPECT_FALSE(c->notifOn);
    EXPECT_EQ(c->lives, 2);
    EXPECT_DOUBLE_EQ(c->lastLivesUpdated, 1700000001.5);
    EXPECT_DOUBLE_EQ(c->lastDailyGiftClaimed, 1700000002.25);
    EXPECT_DOUBLE_EQ(c->lastDailyLotteryClaimed, 1700000003.125);
    EXPECT_TRUE(c->boostersActivated);
    // Entries at zero stay in the maps: "dynamite" with none left and level 1 with a score of 0
    // are both loaded, not dropped.
    EXPECT_EQ(c->boosters, (std::map<std::string, int>{
                               {"bomb", 1}, {"dynamite", 0}, {"gun", 2}, {"rocket", 7}}));
    EXPECT_EQ(c->collected, (std::map<int, int>{{5, 1}, {41, 3}}));
    EXPECT_EQ(c->scores, (std::map<int, int>{{0, 120}, {1, 0}, {7, 99}}));
    EXPECT_EQ(c->achievements, (std::vector<Context::BadgeCollected>{
                                   {2, "bronze", 0}, {2, "silver", 0}, {9, "gold", 0}}));
    EXPECT_EQ(c->lang, "ru");
    // The id contains an ampersand and angle brackets, so both the unescaping on load and the
    // escaping in the save below are exercised.
    EXPECT_EQ(c->userid, "1700000000000-42 & <x>");
    EXPECT_DOUBLE_EQ(c->toNotifyFullOfLives, 1700003000.5);
    EXPECT_DOUBLE_EQ(c->toNotifyReminder1Day, 1700086400.0);
    EXPECT_DOUBLE_EQ(c->toNotifyReminder3Day, 9.0e18);  // clamped when it was written
    EXPECT_DOUBLE_EQ(c->adLivesAfter, 1700001800.75);
    EXPECT_DOUBLE_EQ(c->adMovesAfter, 1700003600.0);
    EXPECT_DOUBLE_EQ(c->adLotteryAfter, 1700001800.5);
    EXPECT_DOUBLE_EQ(c->adBoostersAfter, 1700003600.25);
    EXPECT_DOUBLE_EQ(c->adMovesCount, 8);
    EXPECT_DOUBLE_EQ(c->adBoostersCount, 5);
    EXPECT_TRUE(c->welcomed);
    EXPECT_EQ(c->rated, 3);
    EXPECT_EQ(c->intentionallySetLang, 1);
    EXPECT_EQ(c->interstitialCount, -10000000);
    EXPECT_DOUBLE_EQ(c->interstitialLast, 1699990000.5);
    EXPECT_EQ(c->interstitialLevelLimit, 6);
    EXPECT_EQ(c->interstitialCountLimit, 2);
    EXPECT_EQ(c->interstitialAfterLimit, 30);
    EXPECT_EQ(c->interstitialTimeoutLimit, 12);
    EXPECT_EQ(c->terms, 1);

    ASSERT_TRUE(c->update());
    // Comparing bytes and not values also pins the order of the keys, the way numbers are printed
    // and the layout. A change to the writer that leaves every value intact can still fail here.
    EXPECT_EQ(readFile(Context::kFileName), before);
}

TEST_F(ContextFileTest, OlderFirstStartFileLoadsUnchanged) {
    const std::string before = fixture("context_first_start.plist");
    // An unreadable fixture would arrive as an empty string; stopping here keeps that apart from a
    // failure of the loading itself.
    ASSERT_FALSE(before.empty());
    writeFile(Context::kFileName, before);
    ctx()->load();
    EXPECT_EQ(ctx()->saveCount(), 0);
    EXPECT_EQ(ctx()->userid, "1700000000000-1403797712");
    // Apart from its id the old file must match today's defaults, so changing a default makes this
    // list grow.
    EXPECT_EQ(differingKeys(ctx()->toValueMap(), Context{}.toValueMap()),
              std::vector<std::string>{"userid"});
    ASSERT_TRUE(ctx()->update());
    EXPECT_EQ(readFile(Context::kFileName), before);
}

TEST_F(ContextFileTest, MissingKeyTakesItsDefaultWithoutASave) {
    writeFile(Context::kFileName, plistDict("<key>userid</key><string>1-2</string>"
                                            "<key>interstitial_count</key><integer>1</integer>"
                                            "<key>lives</key><integer>2</integer>"));
    // The file includes the user id and the interstitial count on purpose: a new id or a derived
    // count would have to be saved, and then the save count would not stay at 0.
    ctx()->load();
    EXPECT_EQ(ctx()->saveCount(), 0);
    EXPECT_EQ(ctx()->lives, 2);
    EXPECT_TRUE(ctx()->musicOn);
    EXPECT_EQ(ctx()->interstitialLevelLimit, 4);
    EXPECT_EQ(ctx()->interstitialTimeoutLimit, 10);
    EXPECT_EQ(ctx()->userid, "1-2");
}

// Without "interstitial_count" the count starts at the number of scored levels,
// or far below 0 when that exceeds the count limit plus one; the profile is saved.
struct CountCase {
    int scored;
    int expected;
};

class InterstitialCountOnLoad : public ContextFileTest,
                                public ::testing::WithParamInterface<CountCase> {};

TEST_P(InterstitialCountOnLoad, FromScores) {
    // The user id is given so that the single save expected below is due to the count alone. The
    // count limit is left out, which leaves its default of 3 in force.
    std::string body = "<key>userid</key><string>1-2</string><key>scores</key><array>";
    for (int i = 0; i < GetParam().scored; ++i) {
        body += "<dict><key>level</key><integer>" + std::to_string(i) +
                "</integer><key>score</key><integer>10</integer></dict>";
    }
    body += "</array>";
    writeFile(Context::kFileName, plistDict(body));
    ctx()->load();
    EXPECT_EQ(ctx()->interstitialCount, GetParam().expected);
    EXPECT_EQ(ctx()->saveCount(), 1);
    EXPECT_EQ(saved().at("interstitial_count").asInt(), GetParam().expected);
}

// The switch lies at the limit plus one, 3 + 1 = 4. Four scored levels do not exceed it and give a
// count of 4; five do and give -10000000, as ten do.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialCountOnLoad,
                         ::testing::Values(CountCase{0, 0}, CountCase{4, 4},
                                           CountCase{5, -10000000}, CountCase{10, -10000000}));

TEST_F(ContextFileTest, UnreadableFileIsKeptAsideAndDefaultsTakeItsPlace) {
    const std::string garbage = "this is not a property list \x01\x02";
    writeFile(Context::kFileName, garbage);
    engine::testing::LogCapture log;
    ctx()->load();
    // The suffix is the clock in seconds, so the name can be predicted.
    const std::string aside = std::string(Context::kFileName) + ".bad-1700000000";
    ASSERT_TRUE(exists(aside));
    EXPECT_EQ(readFile(aside), garbage);
    EXPECT_EQ(log.count(".bad-1700000000"), 1);
    // The new profile holds the defaults.
    EXPECT_EQ(ctx()->lives, 5);
    // The replacement is written during the load itself, without waiting for a later change.
    EXPECT_EQ(saved().at("lives").asInt(), 5);
}

// Files that were read but cannot be a profile: each is kept aside byte for byte with one
// "PROFILE:" line, and the defaults are saved in its place.
struct AsideCase {
    const char* name;
    std::string bytes;  // "" = a sparse file one byte beyond the limit
};

// Lines of the profile about its file.
int profileFileLines(const engine::testing::LogCapture& log) {
    return static_cast<int>(
        std::count_if(log.lines().begin(), log.lines().end(), [](const auto& l) {
            // rfind with position 0 can match at the start only, which makes it a test for the
            // prefix. Lines about other files are left out by asking for the file name too.
            return l.rfind("PROFILE: ", 0) == 0 && l.find(Context::kFileName) != std::string::npos;
        }));
}

std::string fixtureFile(const std::string& name) {
    std::ifstream in(std::string(VANTILE_TEST_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string reproFixture(const std::string& name) {
    return fixtureFile("repros/" + name);
}

class MovedAside : public ContextFileTest, public ::testing::WithParamInterface<AsideCase> {};

TEST_P(MovedAside, KeptAsideWithOneLineAndDefaultsSaved) {
    const std::string aside = path(std::string(Context::kFileName) + ".bad-1700000000");
    if (GetParam().bytes.empty()) {
        writeFile(Context::kFileName, "");
        // resize_file extends the empty file with zeros, one byte past the limit, so the smallest
        // size that must be refused is tested without building its contents in memory.
        std::filesystem::resize_file(path(Context::kFileName), Context::kMaxFileBytes + 1);
    } else {
        writeFile(Context::kFileName, GetParam().bytes);
    }
    // The size is taken before the load, because afterwards this path holds the newly saved
    // defaults.
    const auto size = std::filesystem::file_size(path(Context::kFileName));
    engine::testing::LogCapture log;
    ctx()->load();
    EXPECT_EQ(profileFileLines(log), 1) << GetParam().name;
    EXPECT_EQ(log.count(".bad-1700000000"), 1) << GetParam().name;
    ASSERT_TRUE(std::filesystem::exists(aside)) << GetParam().name;
    EXPECT_EQ(std::filesystem::file_size(aside), size);
    if (!GetParam().bytes.empty()) {
        // aside is a full path while readFile takes a name within the test folder, so the folder
        // and the slash after it are cut off. The oversized file is compared by size alone.
        EXPECT_EQ(readFile(aside.substr(dir_.size() + 1)), GetParam().bytes);
    }
    // Moving a damaged file away frees its place, so saving goes on. A file that could not be read
    // at all turns saving off instead, as UnreadableProfile shows.
    EXPECT_TRUE(ctx()->savesEnabled());
    EXPECT_EQ(ctx()->lives, Context::kLivesCap);
    EXPECT_EQ(saved().at("lives").asInt(), Context::kLivesCap);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MovedAside,
    ::testing::Values(AsideCase{"NulInXmlText", reproFixture("context_nul_in_string.plist")},
                      AsideCase{"NulInBinaryText",
                                reproFixture("fuzz_context_bplist_nul_string.bplist")},
                      // Found by fuzz_profile: data with NUL bytes where the language text
                      // goes; read as a text it could never be saved again.
                      AsideCase{"NulInBinaryData", fixtureFile("profile_data_with_nul.bplist")},
                      AsideCase{"BeyondTheSizeLimit", ""}),
    [](const auto& param) { return std::string(param.param.name); });

// A file that is there but cannot be read is no sign of damage: the player's progress may be in
// it. It is left untouched, the run goes on with the defaults, says so once and saves nothing.
// The read errors are real ones: a folder in the file's place, and an I/O error (the process's
// own memory file reads at address 0, which is never mapped).
struct UnreadableCase {
    // Besides naming the test, this selects the checks at its end: "Folder" expects a directory
    // and any other name a symbolic link. A new cause needs its own branch there.
    const char* name;
    void (*make)(const std::string& path);
    const char* line;  // what the one log line says
};

class UnreadableProfile : public ContextFileTest,
                          public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableProfile, IsLeftAloneAndNothingIsSaved) {
    const std::string file = path(Context::kFileName);
    GetParam().make(file);
    engine::testing::LogCapture log;
    ctx()->load();
    // This is an assertion because the message of the next check takes the first captured line,
    // which has to exist.
    ASSERT_EQ(profileFileLines(log), 1) << GetParam().name;
    EXPECT_EQ(log.count(GetParam().line), 1) << log.lines().front();
    EXPECT_FALSE(ctx()->savesEnabled());
    EXPECT_EQ(ctx()->lives, Context::kLivesCap);
    // Later changes save nothing and add no line.
    ctx()->setMusicOn(false);
    ctx()->addLives(1);
    EXPECT_FALSE(ctx()->update());
    EXPECT_EQ(ctx()->saveCount(), 0);
    EXPECT_EQ(profileFileLines(log), 1);
    // symlink_status looks at the link itself; status would follow it and describe the target.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    // The name of the profile must be the only one in the folder, which rules out a copy kept
    // aside as well as a leftover temporary file.
    EXPECT_EQ(names, std::vector<std::string>{Context::kFileName});
    // Untouched: still the same kind of thing, and nothing written through it.
    if (std::string(GetParam().name) == "Folder") {
        EXPECT_TRUE(std::filesystem::is_directory(status));
        EXPECT_TRUE(std::filesystem::is_empty(file));
    } else {
        EXPECT_TRUE(std::filesystem::is_symlink(status));
        EXPECT_EQ(std::filesystem::read_symlink(file), "/proc/self/mem");
    }
    // The next run that can read the file saves again.
    ctx()->reset();
    // Removing a symbolic link deletes the link and not what it points to, and a folder can be
    // removed this way because it is still empty.
    std::filesystem::remove(file);
    ctx()->load();
    EXPECT_TRUE(ctx()->savesEnabled());
    EXPECT_TRUE(exists(Context::kFileName));
}

INSTANTIATE_TEST_SUITE_P(Causes, UnreadableProfile,
                         ::testing::Values(UnreadableCase{"Folder",
                                                          [](const std::string& p) {
                                                              std::filesystem::create_directory(p);
                                                          },
                                                          "is not a file"},
                                           UnreadableCase{"IoError",
                                                          [](const std::string& p) {
                                                              std::filesystem::create_symlink(
                                                                  "/proc/self/mem", p);
                                                          },
                                                          "Input/output error"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContextFileTest, RootThatIsNotADictionaryIsKeptAside) {
    // This is a well-formed property list, so parsing succeeds; it is the array at the root that
    // makes it unusable as a profile.
    writeFile(Context::kFileName,
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer>"
              "</array></plist>");
    ctx()->load();
    EXPECT_TRUE(exists(std::string(Context::kFileName) + ".bad-1700000000"));
}

TEST_F(ContextFileTest, SecondBadFileInTheSameSecondDoesNotReplaceTheFirst) {
    writeFile(Context::kFileName, "first");
    ctx()->load();
    // The first load has put the defaults in this place, and they are overwritten with the second
    // bad file. The clock has not moved, so both want the same name, and the later one gets ".1"
    // added.
    writeFile(Context::kFileName, "second");
    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(readFile(std::string(Context::kFileName) + ".bad-1700000000"), "first");
    EXPECT_EQ(readFile(std::string(Context::kFileName) + ".bad-1700000000.1"), "second");
}

TEST_F(ContextFileTest, EmptyDictionaryIsReadNotMovedAside) {
    // A dictionary without keys counts as a readable profile, so it must not be treated like
    // damage.
    writeFile(Context::kFileName, plistDict(""));
    ctx()->load();
    EXPECT_FALSE(exists(std::string(Context::kFileName) + ".bad-1700000000"));
}

TEST_F(ContextFileTest, ContainersOfTheWrongKindAreAbsent) {
    writeFile(Context::kFileName,
              plistDict("<key>userid</key><string>u</string>"
                        "<key>interstitial_count</key><integer>0</integer>"
                        "<key>scores</key><dict><key>level</key><integer>1</integer></dict>"
                        "<key>boosters</key><array><integer>3</integer></array>"
                        "<key>collected</key><string>x</string>"
                        "<key>achievements</key><array><string>gold</string>"
                        "<dict><key>id</key><integer>4</integer></dict></array>"));
    ctx()->load();
    EXPECT_TRUE(ctx()->scores.empty());
    EXPECT_TRUE(ctx()->boosters.empty());
    EXPECT_TRUE(ctx()->collected.empty());
    // The list is filtered element by element: the bare string is skipped, while the dictionary is
    // kept with its id of 4 and defaults for the rest.
    ASSERT_EQ(ctx()->achievements.size(), 1u);
    EXPECT_EQ(ctx()->achievements[0], (Context::BadgeCollected{4, "", 0}));
}

TEST_F(ContextFileTest, TamperedValuesNeverReachTheWriterUnsafe) {
    // Values the property-list writer cannot write safely, or that make no
    // sense as times, are written as safe values.
    writeFile(Context::kFileName,
              plistDict("<key>userid</key><string>u</string>"
                        "<key>interstitial_count</key><integer>-9223372036854775808</integer>"
                        "<key>lives</key><integer>9223372036854775807</integer>"
                        "<key>lastLivesUpdated</key><real>1e300</real>"
                        "<key>adLivesAfter</key><real>-1e300</real>"
                        "<key>adMovesCount</key><real>9.3e18</real>"
                        "<key>rated</key><real>1e30</real>"));
    ctx()->load();
    // Numbers beyond 32 bits are clamped to the nearest end instead of being cut, which could flip
    // the sign. That holds for reals as well: 1e30 becomes INT32_MAX for rated.
    EXPECT_EQ(ctx()->lives, INT32_MAX);
    EXPECT_EQ(ctx()->interstitialCount, INT32_MIN);
    EXPECT_EQ(ctx()->rated, INT32_MAX);
    ASSERT_TRUE(ctx()->update());
    ValueMap d = saved();
    // The bounds lie just inside the range of a 64-bit integer, which ends near 9.22e18. The
    // 9.3e18 given for adMovesCount is slightly beyond that and has to come back smaller.
    EXPECT_LT(d.at("lastLivesUpdated").asDouble(), 9.2e18);
    EXPECT_GT(d.at("adLivesAfter").asDouble(), -9.2e18);
    EXPECT_LT(d.at("adMovesCount").asDouble(), 9.2e18);
    EXPECT_EQ(d.at("interstitial_count").asInt64(), INT32_MIN);
    // And the game goes on: a count far below 0 with a timer at 0 regenerates one
    // life per period without a loop per life: the steps 600, 1200, ... before
    // 1700000000 are 2833333 (1699999400 / 600 = 2833332.3, rounded up).
    ctx()->lives = -2000000000;
    ctx()->lastLivesUpdated = 0;
    EXPECT_EQ(ctx()->getLives(), -2000000000 + 2833333);
    // The timer moves to the last full period, 600 * 2833333 = 1699999800, and not to the present.
    // The 200 seconds since then still count towards the next life.
    EXPECT_DOUBLE_EQ(ctx()->lastLivesUpdated, 600.0 * 2833333);
}

TEST_F(ContextFileTest, MusicSwitchSavesOnlyOnChange) {
    ctx()->load();
    const int saves = ctx()->saveCount();
    // Both switches are on by default, so setting them to true changes nothing and must not write.
    ctx()->setMusicOn(true);
    ctx()->setSoundOn(true);
    EXPECT_EQ(ctx()->saveCount(), saves);
    ctx()->setMusicOn(false);
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    EXPECT_FALSE(saved().at("musicOn").asBool());
    ctx()->setSoundOn(false);
    EXPECT_EQ(ctx()->saveCount(), saves + 2);
    EXPECT_FALSE(saved().at("soundOn").asBool());
}

TEST_F(ContextFileTest, AcceptTermsTwiceWritesOnce) {
    ctx()->load();
    const int saves = ctx()->saveCount();
    EXPECT_FALSE(ctx()->isTermsAccepted());
    ctx()->acceptTerms();
    ctx()->acceptTerms();
    EXPECT_EQ(ctx()->saveCount(), saves + 1);
    EXPECT_TRUE(ctx()->isTermsAccepted());
    EXPECT_EQ(saved().at("terms").asInt(), 1);
}

TEST_F(ContextFileTest, LastLevel) {
    ctx()->scores = {{0, 500}, {1, 0}, {2, 300}};
    // The result is the first level without a score above 0. Level 1 has a score of 0 here and no
    // entry in the next case; both count as not yet won, and the score of level 2 does not let the
    // player skip it.
    EXPECT_EQ(ctx()->getLastLevel(), 1);
    ctx()->scores = {{0, 500}, {2, 300}};
    EXPECT_EQ(ctx()->getLastLevel(), 1);
    ctx()->scores.clear();
    for (int i = 0; i < 12; ++i) ctx()->scores[i] = 10;
    // With all of 0 to 11 scored, the answer stays at the last existing level and does not become
    // 12.
    EXPECT_EQ(ctx()->getLastLevel(), 11);
    setLevels(0);
    // The result is capped by the index of the last level, so without levels it is -1 although the
    // scores are still there. Callers have to expect that before using it as an index.
    EXPECT_EQ(ctx()->getLastLevel(), -1);
}

TEST_F(ContextFileTest, NotificationsOffCancelsExactlyTheScheduledOnes) {
    ctx()->load();
    // A time of 0 means that nothing is scheduled, so no cancellation is expected for this one.
    ctx()->toNotifyFullOfLives = 0;
    ctx()->toNotifyReminder1Day = 1700086400.0;
    ctx()->toNotifyReminder3Day = 1700259200.0;
    // Calls made during the load are dropped, so that the list compared below holds only what
    // switching off causes.
    calls_.clear();
    ctx()->setNotifOn(false);
    EXPECT_EQ(calls_, (std::vector<Call>{{"cancelReminder1Day", "", 0, 2},
                                         {"cancelReminder3Day", "", 0, 3}}));
    EXPECT_EQ(ctx()->toNotifyReminder1Day, 0);
    EXPECT_EQ(ctx()->toNotifyReminder3Day, 0);
    EXPECT_FALSE(saved().at("notifOn").asBool());
    EXPECT_EQ(saved().at("toNotifyReminder1Day").asDouble(), 0);
    // Switching on schedules nothing.
    calls_.clear();
    ctx()->setNotifOn(true);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(ctx()->notifOn);
}

TEST_F(ContextFileTest, FailedWriteKeepsTheMemberAndTheNextSaveTriesAgain) {
    ctx()->load();
    // A folder in the way of the file makes the write fail, for root too.
    std::filesystem::remove(path(Context::kFileName));
    std::filesystem::create_directory(path(Context::kFileName));
    ctx()->lives = 4;
    // A failed write is reported through the return value and leaves the changed member alone.
    // Unlike a failed read it does not turn saving off, so the same call succeeds once the folder
    // is gone.
    EXPECT_FALSE(ctx()->update());
    EXPECT_EQ(ctx()->lives, 4);
    std::filesystem::remove(path(Context::kFileName));
    EXPECT_TRUE(ctx()->update());
    EXPECT_EQ(saved().at("lives").asInt(), 4);
}

// A profile just under the read limit, written compactly, would be saved just over it (the
// game writes every key, indented): the save is refused, the file stays byte for byte, the log
// says so once, and the next start reads the player's profile, not a reset one.
TEST_F(ContextFileTest, AProfileTheNextStartCouldNotReadIsNotSaved) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>lives</key><integer>3</integer><key>userid</key><string>";
    const std::string tail = "</string></dict></plist>";
    const std::string id(Context::kMaxFileBytes - head.size() - tail.size() - 16, 'p');
    const std::string before = head + id + tail;
    ASSERT_LT(before.size(), Context::kMaxFileBytes);
    writeFile(Context::kFileName, before);
    engine::testing::LogCapture capture;
    ctx()->load();  // saves too: the file has no interstitial count
    ASSERT_EQ(ctx()->userid, id);
    ctx()->lives = 4;
    EXPECT_FALSE(ctx()->update());
    ctx()->lives = 5;
    EXPECT_FALSE(ctx()->update());
    EXPECT_EQ(capture.count("PROFILE: not saving context.plist"), 1);
    EXPECT_EQ(readFile(Context::kFileName), before);

    ctx()->reset();
    ctx()->load();
    EXPECT_EQ(ctx()->userid, id);
    EXPECT_EQ(ctx()->lives, 3);
    EXPECT_EQ(capture.count("kept as"), 0) << "not moved aside";
}

// A profile that is a link to a file elsewhere is read through it; the first save puts the
// profile itself in the link's place (the file it pointed to stays) and says so once.
TEST_F(ContextFileTest, ALinkedProfileIsReplacedByAFileAndTheLogSaysSoOnce) {
    engine::testing::TempDir elsewhere("vantile-linked");
    const std::string target = elsewhere.file("real.plist");
    std::ofstream(target, std::ios::binary) << fixture("context_every_field.plist");
    const std::string before = elsewhere.read("real.plist");
    std::filesystem::create_symlink(target, path(Context::kFileName));
    engine::testing::LogCapture capture;
    ctx()->load();
    ctx()->lives = 1;
    EXPECT_TRUE(ctx()->update());
    ctx()->lives = 2;
    EXPECT_TRUE(ctx()->update());
    EXPECT_EQ(capture.count("is a link (to " + target + ")"), 1)
        << ::testing::PrintToString(capture.lines());
    EXPECT_FALSE(std::filesystem::is_symlink(path(Context::kFileName)));
    EXPECT_EQ(saved().at("lives").asInt(), 2);
    EXPECT_EQ(elsewhere.read("real.plist"), before);
}

// --- An independent reader and writer: Python's plistlib --------------------

int runPython(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"python3", std::string(VANTILE_PROFILE_TESTS) + "/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    // The result is the exit status of the script, and the tests take 0 as success.
    return platform::spawnAndWait(argv);
}

TEST_F(ContextFileTest, PythonReadsEveryKeyAndType) {
    ctx()->load();
    Context* c = ctx();
    c->lives = 3;
    c->lang = "de";
    c->terms = 1;
    c->rated = 2;
    c->welcomed = true;
    c->boosters = {{"rocket", 4}, {"bomb", 2}};
    c->scores = {{2, 300}, {0, 500}, {1, 0}};
    c->achievements = {{2, "bronze", 0}, {1, "silver", 0}};
    c->collected = {{41, 2}, {3, 9}};
    c->lastLivesUpdated = 1700000123.25;
    ASSERT_TRUE(c->update());
    // The script receives nothing but the path, so what it expects of the values has to be kept in
    // step with those set above.
    EXPECT_EQ(runPython("read_profile.py", {path(Context::kFileName)}), 0);
}

class PythonWrittenProfile : public ContextFileTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PythonWrittenProfile, LoadsByTheConversionRules) {
    ASSERT_EQ(runPython("write_profile.py", {path(Context::kFileName), GetParam()}), 0);
    // The device language differs from the stored one, to show that the language in the file is
    // used.
    deviceLanguage_ = "de";
    ctx()->load();
    Context* c = ctx();
    EXPECT_FALSE(c->musicOn);
    EXPECT_TRUE(c->soundOn);
    EXPECT_FALSE(c->notifOn);
    EXPECT_EQ(c->lives, 3);
    EXPECT_DOUBLE_EQ(c->lastLivesUpdated, 1700000100.0);
    EXPECT_DOUBLE_EQ(c->lastDailyGiftClaimed, 1700000200.0);
    EXPECT_DOUBLE_EQ(c->adMovesCount, 7.0);
    EXPECT_TRUE(c->boostersActivated);
    EXPECT_EQ(c->boosters, (std::map<std::string, int>{{"gun", 1}, {"rocket", 2}}));
    EXPECT_EQ(c->collected, (std::map<int, int>{{3, 5}, {8, 0}}));
    // The element without "level" reads as level 0 and, read last, replaces it.
    EXPECT_EQ(c->scores, (std::map<int, int>{{0, 40}, {1, 100}}));
    ASSERT_EQ(c->achievements.size(), 2u);
    EXPECT_EQ(c->achievements[0], (Context::BadgeCollected{2, "bronze", 0}));
    EXPECT_EQ(c->achievements[1], (Context::BadgeCollected{0, "silver", 0}));
    EXPECT_EQ(c->lang, "fr");  // a stored language other than "en" is kept
    EXPECT_EQ(c->userid, "123-456");
    EXPECT_TRUE(c->welcomed);
    EXPECT_EQ(c->rated, 1);
    EXPECT_EQ(c->interstitialCount, 2);
    EXPECT_DOUBLE_EQ(c->interstitialLast, 1699990000.0);
    EXPECT_EQ(c->interstitialLevelLimit, 6);
    EXPECT_EQ(c->interstitialCountLimit, 2);
    EXPECT_EQ(c->interstitialAfterLimit, 30);
    EXPECT_EQ(c->interstitialTimeoutLimit, 12);
    EXPECT_EQ(c->terms, 1);
    // Converting values of another kind while loading is no reason to write the file; that happens
    // with the update below.
    EXPECT_EQ(c->saveCount(), 0);
    // Saved again, every kind is the game's own and the unknown key is gone.
    ASSERT_TRUE(c->update());
    // The file is read again, since the kinds belong to what was written. A save builds its
    // dictionary from the members, so a key without a member has nowhere to survive.
    ValueMap d = saved();
    EXPECT_EQ(d.at("lives").getType(), Value::Type::Integer);
    EXPECT_EQ(d.at("lastLivesUpdated").getType(), Value::Type::Double);
    EXPECT_EQ(d.at("musicOn").getType(), Value::Type::Bool);
    EXPECT_EQ(d.count("unknown_key"), 0u);
}

// The strings are passed on to the script as its second argument and choose the format it writes.
// Both formats must load into the same members.
INSTANTIATE_TEST_SUITE_P(Formats, PythonWrittenProfile, ::testing::Values("xml", "binary"));

}  // namespace

}  // namespace vantile

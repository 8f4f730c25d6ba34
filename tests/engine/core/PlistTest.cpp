// Property lists: our round trips, values at the edges of libplist, Python's plistlib as an
// independent reader and writer, malformed input, and the libplist regression corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "TestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Plist.h"
#include "engine/core/Random.h"
#include "engine/testing/LogCapture.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Builds value trees, writes them as property lists and compares what comes back, with Python as a
// second reader and writer so that a mistake shared by our own two halves still shows. The sample
// map built here feeds the round trips, the generator test and the Python exchange. Damaged
// documents take the opposite path: each must give an empty result and a counted number of log
// lines. Where the outcome is about the parser alone, tests pass bytes to it directly instead of
// going through a file.
ValueMap sampleProfile() {
    ValueMap levels;
    levels["scores"] = Value(ValueVector{Value(1200), Value(0), Value(98765)});
    levels["stars"] = Value(ValueVector{Value(3), Value(1), Value(2)});
    ValueMap map;
    map["lives"] = Value(5);
    map["music"] = Value(true);
    map["sounds"] = Value(false);
    // This real has 16 significant digits, so a writer that prints fewer would not give back an
    // equal value.
    map["lastLifeTime"] = Value(1735689600.123456);
    map["ratio"] = Value(0.1);
    map["negative"] = Value(-42);
    // 2 to the power 40 does not fit in 32 bits, so a narrowing anywhere on the way would change
    // it.
    map["big"] = Value(static_cast<long long>(1) << 40);
    map["language"] = Value("fr");
    // The text holds every character that XML reserves, so it survives only if the writer escapes
    // and the reader undoes it.
    map["escaped"] = Value("a < b && c > \"d\" 'e'");
    map["unicode"] = Value("Zürich ✓ 日本");
    map["empty"] = Value("");
    map["levels"] = Value(levels);
    // Empty containers must come back as an empty list and an empty map, not as null or as missing
    // keys.
    map["emptyList"] = Value(ValueVector{});
    map["emptyMap"] = Value(ValueMap{});
    return map;
}

class PlistTest : public ::testing::Test {
protected:
    enginetest::TempDir dir_;
    engine::FileUtils* files_ = engine::FileUtils::getInstance();
};

TEST_F(PlistTest, WrittenMapReadsBackEqual) {
    ValueMap map = sampleProfile();
    std::string path = dir_.file("context.plist");
    ASSERT_TRUE(files_->writeValueMapToFile(map, path));
    ValueMap back = files_->getValueMapFromFile(path);
    // The maps are wrapped in Value to compare the whole tree at once, and the description shows
    // what was read if they differ.
    EXPECT_EQ(Value(back), Value(map)) << Value(back).getDescription();
}

TEST_F(PlistTest, ExtremeNumbersAreWrittenExactly) {
    ValueMap map;
    map["min64"] = Value(std::numeric_limits<long long>::min());
    map["max64"] = Value(std::numeric_limits<long long>::max());
    // The signed 64-bit range ends near 9.223e18. This real lies just above it and edgeReal just
    // below, so both sides of a conversion to an integer are covered.
    map["hugeReal"] = Value(9.3e18);
    map["hugeNegReal"] = Value(-1e300);
    map["edgeReal"] = Value(9.2e18);
    // This is the smallest positive double; a writer with a fixed number of decimals would turn it
    // into zero.
    map["tinyReal"] = Value(5e-324);
    map["normal"] = Value(1.5);
    std::string xml;
    ASSERT_TRUE(engine::valueToPlistXml(Value(map), xml));
    // The digits are checked in the XML itself, since a reader with a matching error could hide a
    // wrong number in the round trip.
    EXPECT_NE(xml.find("<integer>-9223372036854775808</integer>"), std::string::npos) << xml;
    // The writer marks the places of some numbers with this prefix and replaces them later; one
    // left behind would reach the file as text.
    EXPECT_EQ(xml.find("exact-value-"), std::string::npos) << "a placeholder was left in";
    ValueMap back = engine::plistToValueMap(std::vector<uint8_t>(xml.begin(), xml.end()), "test");
    // The comparisons are exact on purpose: a tolerance would accept the lost digits this test
    // looks for.
    EXPECT_EQ(back.at("min64").asInt64(), std::numeric_limits<long long>::min());
    EXPECT_EQ(back.at("max64").asInt64(), std::numeric_limits<long long>::max());
    EXPECT_EQ(back.at("hugeReal").asDouble(), 9.3e18);
    EXPECT_EQ(back.at("hugeNegReal").asDouble(), -1e300);
    EXPECT_EQ(back.at("edgeReal").asDouble(), 9.2e18);
    EXPECT_EQ(back.at("tinyReal").asDouble(), 5e-324);
    EXPECT_EQ(back.at("normal").asDouble(), 1.5);
}

// Writing never draws from the shared generator (it decides rewards and decorations), so a
// seeded run repeats whatever the number of writes in between. The document takes the
// placeholder path too (INT64_MIN, a huge real), where the writer needs a unique marker.
TEST_F(PlistTest, WritingLeavesTheSharedGeneratorAlone) {
    ValueMap doc = sampleProfile();
    doc["min64"] = Value(std::numeric_limits<long long>::min());
    doc["hugeReal"] = Value(9.3e18);
    // Every run starts from the same seed and takes 36 numbers, three in each of 12 rounds. The
    // only difference between runs is how many writes come before each round, so any draw made by
    // a writer shifts the sequence.
    auto draws = [&](int writesBetween) {
        engine::setRandomSeed(20240611u);
        std::vector<long long> out;
        for (int i = 0; i < 12; ++i) {
            for (int w = 0; w < writesBetween; ++w) {
                std::string xml;
                EXPECT_TRUE(engine::valueToPlistXml(Value(doc), xml));
                // The file route is exercised as well as the in-memory one, because saving may do
                // more than produce the XML.
                EXPECT_TRUE(files_->writeValueMapToFile(doc, dir_.file("context.plist")));
            }
            out.push_back(engine::random());
            out.push_back(engine::random(0, 3));
            // Multiplying by 2 to the power 24 only shifts a float's exponent, so the integer
            // reflects the drawn value without rounding from the scaling.
            out.push_back(static_cast<long long>(engine::randomFloat() * 16777216.0f));
        }
        return out;
    };
    const std::vector<long long> without = draws(0);
    EXPECT_EQ(draws(1), without);
    EXPECT_EQ(draws(3), without);
    // The last file written is read back too, so the writes in between are known to have produced
    // the right document.
    EXPECT_EQ(Value(files_->getValueMapFromFile(dir_.file("context.plist"))), Value(doc));
}

TEST_F(PlistTest, NonFiniteRealsSurviveARoundTrip) {
    ValueMap map;
    map["inf"] = Value(std::numeric_limits<double>::infinity());
    map["negInf"] = Value(-std::numeric_limits<double>::infinity());
    map["nan"] = Value(std::numeric_limits<double>::quiet_NaN());
    std::string xml;
    ASSERT_TRUE(engine::valueToPlistXml(Value(map), xml));
    ValueMap back = engine::plistToValueMap(std::vector<uint8_t>(xml.begin(), xml.end()), "test");
    // The size is asserted first because at() throws on a missing key. The entries are then tested
    // one by one, since NaN is not equal to itself and a comparison of whole maps could not work.
    ASSERT_EQ(back.size(), 3u) << xml;
    EXPECT_TRUE(std::isinf(back.at("inf").asDouble()) && back.at("inf").asDouble() > 0);
    EXPECT_TRUE(std::isinf(back.at("negInf").asDouble()) && back.at("negInf").asDouble() < 0);
    EXPECT_TRUE(std::isnan(back.at("nan").asDouble()));
}

TEST_F(PlistTest, VectorRootRoundTrip) {
    // The list mixes a number, a text and a dictionary, so nesting is covered with a list as the
    // root.
    ValueVector list{Value(1), Value("two"), Value(ValueMap{{"three", Value(3.0)}})};
    std::string path = dir_.file("list.plist");
    ASSERT_TRUE(files_->writeValueVectorToFile(list, path));
    EXPECT_EQ(Value(files_->getValueVectorFromFile(path)), Value(list));
    // A list read as a dictionary is empty, with a line saying so.
    engine::testing::LogCapture capture;
    EXPECT_TRUE(files_->getValueMapFromFile(path).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

// One damaged document. The name becomes part of the test's name, where GoogleTest allows only
// letters, digits and underscores; the bytes are a std::string so that they can contain NULs.
struct BadInput {
    const char* name;
    std::string bytes;
};

class MalformedPlist : public PlistTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MalformedPlist, ReadsEmptyWithOneLogLine) {
    std::string path = dir_.file("bad.plist");
    // Binary mode writes the bytes unchanged, and the unnamed stream has closed the file before
    // the reader opens it.
    std::ofstream(path, std::ios::binary) << GetParam().bytes;
    engine::testing::LogCapture capture;
    ValueMap map = files_->getValueMapFromFile(path);
    EXPECT_TRUE(map.empty());
    // This must be an ASSERT, because the next check takes the first line and there may be none.
    ASSERT_EQ(capture.lines().size(), 1u) << GetParam().name;
    // Searching backwards from position 0 can match only at the start, so this tests that the line
    // begins with the prefix.
    EXPECT_EQ(capture.lines()[0].rfind("PLIST: ", 0), 0u) << capture.lines()[0];
}

// The inputs range from no bytes at all to a well-formed document whose root is a string and not a
// dictionary. The badBinary bytes need their length of 11: without it the string would end at the
// first NUL and keep just the 8 bytes of the header.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MalformedPlist,
    ::testing::Values(
        BadInput{"empty", ""}, BadInput{"garbage", "not a plist at all"},
        BadInput{"truncated",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1"},
        BadInput{"stringRoot",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>"},
        BadInput{"badBinary", std::string("bplist00\x00\x01\x02", 11)},
        BadInput{"unclosedTag",
                 "<?xml version=\"1.0\"?><plist "
                 "version=\"1.0\"><dict><key>a</key><string>x</dict></plist>"}),
    [](const ::testing::TestParamInfo<BadInput>& param) { return std::string(param.param.name); });

// A NUL character inside a text once reached the library's copying getter, which asserts and
// aborts the game (Release too). Each document is refused with one line instead, however the
// NUL arrives: raw in XML, inside a UTF-16 value or a UTF-16 key of a binary document.
struct NulInput {
    const char* file;  // in tests/fixtures
    const char* what;
};

class NulInText : public PlistTest, public ::testing::WithParamInterface<NulInput> {};

TEST_P(NulInText, IsRefusedWithOneLine) {
    const std::string path = std::string(VANTILE_TEST_FIXTURES) + "/" + GetParam().file;
    const std::vector<uint8_t> bytes = files_->getDataFromFile(path);
    // A fixture that cannot be found would also read as empty and look like a refusal, so the test
    // stops here in that case.
    ASSERT_FALSE(bytes.empty()) << path;
    engine::testing::LogCapture capture;
    // This call takes a root of any type, so null means the document was refused. The map reader
    // below would also return empty for a sound document with a list as its root.
    EXPECT_TRUE(engine::plistToValue(bytes, GetParam().file).isNull()) << GetParam().what;
    ASSERT_EQ(capture.lines().size(), 1u) << GetParam().what;
    EXPECT_EQ(capture.lines()[0].rfind("PLIST: ", 0), 0u) << capture.lines()[0];
    // The same through the file reader that every other reader uses.
    capture.clear();
    EXPECT_TRUE(files_->getValueMapFromFile(path).empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

// The descriptions contain spaces, which test names may not, so the cases are named by index, from
// case0 to case5.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NulInText,
    ::testing::Values(NulInput{"repros/xml_rawnul.plist", "raw NUL in an XML text"},
                      NulInput{"repros/context_nul_in_string.plist", "raw NUL in a profile text"},
                      NulInput{"repros/fuzz_context_bplist_nul_string.bplist",
                               "NUL in a binary UTF-16 text under an array root"},
                      NulInput{"utf16_text_with_nul.bplist", "NUL in a binary UTF-16 value"},
                      NulInput{"utf16_key_with_nul.bplist", "NUL in a binary UTF-16 key"},
                      // Found by fuzz_plist: the key's object lies inside the header's bytes.
                      NulInput{"utf16_key_in_the_header.bplist",
                               "NUL in a UTF-16 key whose offset points into the header"}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The same texts without their NUL load: the check is on the character, not the format.
TEST_F(PlistTest, TextsAroundAFormerNulLoad) {
    const std::string xml =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>lang</key>"
        "<string>e n</string><key>\xc3\xa9</key><string>x</string>"
        "</dict></plist>";
    // The second key is one accented letter stored as two UTF-8 bytes, C3 A9, and has to be found
    // under exactly those bytes.
    ValueMap map = engine::plistToValueMap(std::vector<uint8_t>(xml.begin(), xml.end()), "ok");
    EXPECT_EQ(map.at("lang").asString(), "e n");
    EXPECT_EQ(map.at("\xc3\xa9").asString(), "x");
}

// The writer cannot put a NUL into XML: it refuses instead of cutting the text short.
TEST_F(PlistTest, WriterRefusesATextWithANul) {
    // One map has the NUL in a value, the other in a key. The lengths 5 and 4 carry the texts past
    // the NUL, and the first literal is split because \0 followed by 34 would be read as the
    // single octal escape \034.
    for (const ValueMap& map : {ValueMap{{"id", Value(std::string("12\0"
                                                                  "34",
                                                                  5))}},
                                ValueMap{{std::string("k\0ey", 4), Value(1)}}}) {
        engine::testing::LogCapture capture;
        // The output starts with known text to show that a refusal leaves the caller's string as
        // it was.
        std::string xml = "unchanged";
        EXPECT_FALSE(engine::valueToPlistXml(Value(map), xml));
        EXPECT_EQ(xml, "unchanged");
        EXPECT_EQ(capture.count("NUL"), 1);
    }
}

TEST_F(PlistTest, MissingFileReadsEmptyWithOneLine) {
    engine::testing::LogCapture capture;
    // A full path and a relative name that has to be searched for are both tried, and each adds
    // one line.
    EXPECT_TRUE(files_->getValueMapFromFile(dir_.file("nope.plist")).empty());
    EXPECT_TRUE(files_->getValueMapFromFile("no/such/asset.plist").empty());
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(PlistTest, DeepNestingIsRefusedNotOverflowed) {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
    // The tags are balanced, so depth is what sets this document apart. A reader that calls itself
    // once per level could use up the stack here.
    for (int i = 0; i < 5000; ++i) xml += "<array>";
    for (int i = 0; i < 5000; ++i) xml += "</array>";
    xml += "</dict></plist>";
    engine::testing::LogCapture capture;
    ValueMap map = engine::plistToValueMap(std::vector<uint8_t>(xml.begin(), xml.end()), "deep");
    // The whole document is dropped; it is not cut off at some depth and returned in part.
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(PlistTest, EveryCorpusFileLoadsOrIsRejectedWithoutCrashing) {
    std::string folder = std::string(VANTILE_CORPORA_DIR) + "/plist";
    int files_seen = 0, loaded = 0;
    engine::testing::LogCapture capture;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files_seen;
        // Clearing for each file keeps the line count tied to the file being read.
        capture.clear();
        // An empty map can mean a rejected file, a root that is no dictionary, or a valid
        // dictionary without entries. That is why at most one line is required below and not
        // exactly one.
        ValueMap map = files_->getValueMapFromFile(entry.path().string());
        // Every rejection says so in exactly one line; a loaded file logs nothing.
        if (map.empty())
            EXPECT_LE(capture.lines().size(), 1u) << entry.path();
        else
            ++loaded;
    }
    // An empty folder would pass the loop without testing anything, and a reader that rejects
    // everything would pass it too. These two bounds rule out both.
    EXPECT_GE(files_seen, 100);
    EXPECT_GT(loaded, 10);
    // The files the library's own tests say must be rejected are rejected.
    for (const char* name : {"data_invalid_tag.plist", "data_amp.plist",
                             "data_malformed_dict.bplist", "data_recursion.bplist"}) {
        EXPECT_TRUE(files_->getValueMapFromFile(folder + "/" + name).empty()) << name;
    }
    // And the ones that must load do load (data_hex.plist's root is a hex integer).
    for (const char* name :
         {"data_entities.plist", "data_cdata.plist", "data_hex.plist", "data_empty_keys.plist"}) {
        // The general reader is used because a root need not be a dictionary; the map reader would
        // return empty for a number.
        Value root = engine::plistToValue(files_->getDataFromFile(folder + "/" + name), name);
        EXPECT_FALSE(root.isNull()) << name;
    }
    Value hex =
        engine::plistToValue(files_->getDataFromFile(folder + "/data_hex.plist"), "data_hex");
    // The value takes more than 32 bits, and its digits are hexadecimal although none of them is a
    // letter, so a decimal reading would give a different number.
    EXPECT_EQ(hex.asInt64(), 0x73709551615LL);
}

// --- Python plistlib interoperability ------------------------------------------------------

int runPython(const std::string& script, const std::string& folder) {
    std::string scriptPath = folder + "/interop.py";
    // The stream closes at the end of this statement, so the script is complete on disk before
    // Python starts.
    std::ofstream(scriptPath) << script;
    // The single quotes keep a path with spaces in one piece. The folder reaches the script as
    // sys.argv[1].
    std::string command = std::string(VANTILE_PYTHON) + " '" + scriptPath + "' '" + folder + "'";
    // The result is 0 only if the command ran and exited with 0; an assertion that fails in the
    // script ends Python with another code.
    return std::system(command.c_str());
}

TEST_F(PlistTest, PythonReadsOursAndWeReadPythons) {
    ValueMap map = sampleProfile();
    ASSERT_TRUE(files_->writeValueMapToFile(map, dir_.file("ours.plist")));
    // Python checks chosen values independently, then writes the whole thing back in XML
    // and binary.
    const char* script = R"PY(
import plistlib, sys
d = sys.argv[1]
with open(d + "/ours.plist", "rb") as f:
    p = plistlib.load(f)
assert p["lives"] == 5 and isinstance(p["lives"], int), p["lives"]
assert p["music"] is True and p["sounds"] is False
assert p["lastLifeTime"] == 1735689600.123456, p["lastLifeTime"]
assert p["ratio"] == 0.1
assert p["big"] == 1 << 40
assert p["escaped"] == "a < b && c > \"d\" 'e'"
assert p["unicode"] == "Z\u00fcrich \u2713 \u65e5\u672c"
assert p["levels"]["scores"] == [1200, 0, 98765]
assert p["emptyList"] == [] and p["emptyMap"] == {}
with open(d + "/back.xml.plist", "wb") as f:
    plistlib.dump(p, f, fmt=plistlib.FMT_XML)
with open(d + "/back.bin.plist", "wb") as f:
    plistlib.dump(p, f, fmt=plistlib.FMT_BINARY)
)PY";
    // The files read next exist only if the script ran to its end, so a failure has to stop the
    // test here.
    ASSERT_EQ(runPython(script, dir_.path()), 0);
    EXPECT_EQ(Value(files_->getValueMapFromFile(dir_.file("back.xml.plist"))), Value(map));
    // The writer tests above produce XML, so Python's binary file gives the binary reader a full
    // sample to match.
    EXPECT_EQ(Value(files_->getValueMapFromFile(dir_.file("back.bin.plist"))), Value(map));
}

TEST_F(PlistTest, PythonWrittenFileMatchesTheSameDataBuiltHere) {
    // This data and the map built below describe the same document by hand, so a change to one
    // needs the same change in the other.
    const char* script = R"PY(
import plistlib, sys
d = sys.argv[1]
p = {"name": "vantile", "count": -3, "max": 2**63 - 1, "pi": 3.141592653589793,
     "on": True, "list": [1, "a", {"x": 0.5}], "nested": {"deeper": {"v": 7}},
     "blob": b"\x00\x01bin"}
with open(d + "/py.xml.plist", "wb") as f:
    plistlib.dump(p, f, fmt=plistlib.FMT_XML)
with open(d + "/py.bin.plist", "wb") as f:
    plistlib.dump(p, f, fmt=plistlib.FMT_BINARY)
)PY";
    ASSERT_EQ(runPython(script, dir_.path()), 0);
    ValueMap expected;
    expected["name"] = Value("vantile");
    expected["count"] = Value(-3);
    expected["max"] = Value(std::numeric_limits<long long>::max());
    expected["pi"] = Value(3.141592653589793);
    expected["on"] = Value(true);
    expected["list"] = Value(ValueVector{Value(1), Value("a"), Value(ValueMap{{"x", Value(0.5)}})});
    expected["nested"] = Value(ValueMap{{"deeper", Value(ValueMap{{"v", Value(7)}})}});
    // The raw data entry arrives as a string of its 5 bytes. Unlike a text, it may hold a NUL, so
    // the length is given explicitly. The literal is split because the b of bin is a hexadecimal
    // digit and would be taken into the \x01 escape.
    expected["blob"] =
        Value(std::string("\x00\x01"
                          "bin",
                          5));
    EXPECT_EQ(Value(files_->getValueMapFromFile(dir_.file("py.xml.plist"))), Value(expected));
    EXPECT_EQ(Value(files_->getValueMapFromFile(dir_.file("py.bin.plist"))), Value(expected));
}

TEST_F(PlistTest, PythonReadsOurExtremeNumbers) {
    // These are numbers at the edges of what the format and a double can hold. Having plistlib
    // parse them shows that the file follows the format and not merely our own reader's habits.
    ValueMap map;
    map["min64"] = Value(std::numeric_limits<long long>::min());
    map["hugeReal"] = Value(9.3e18);
    map["inf"] = Value(std::numeric_limits<double>::infinity());
    map["tiny"] = Value(5e-324);
    ASSERT_TRUE(files_->writeValueMapToFile(map, dir_.file("ours.plist")));
    const char* script = R"PY(
import plistlib, sys, math
with open(sys.argv[1] + "/ours.plist", "rb") as f:
    p = plistlib.load(f)
assert p["min64"] == -2**63, p["min64"]
assert p["hugeReal"] == 9.3e18, p["hugeReal"]
assert math.isinf(p["inf"]) and p["inf"] > 0
assert p["tiny"] == 5e-324
)PY";
    EXPECT_EQ(runPython(script, dir_.path()), 0);
}

}  // namespace

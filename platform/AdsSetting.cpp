/*
 * Turns the JSON text of the ads setting into an AdsSetting and maps between purposes and ad unit
 * identifiers. fromJson starts from the built-in defaults, overlays the "all" object on each
 * purpose and then overlays the purpose's own object. The small readers change a field only when
 * its key is present and valid, so the layers merge field by field and a bad value costs just that
 * field.
 */
#include "platform/AdsSetting.h"

#include <rapidjson/document.h>

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/detail/Log.h"

namespace platform {
namespace {

// Indexed by the AdPurpose value, so the order must match the enum, as must kDefaultUnits.
constexpr const char* kPurposeNames[kAdPurposeCount] = {"lives", "lottery", "moves", "boosters",
                                                        "interstitial"};
// Together with the default publisher these give the identifiers: lives becomes
// "ca-app-pub-1000000000/101".
constexpr int64_t kDefaultUnits[kAdPurposeCount] = {101, 102, 103, 104, 201};
// Longest delay or open time taken (a day): longer values are certainly typing errors.
constexpr double kMaxSeconds = 86400.0;

using Object = rapidjson::Value;

// Set while "all" is applied to the second and later purposes, so that a wrong key there is
// told once, not once per purpose.
thread_local bool quietReads = false;

// The attribute makes the compiler check arguments against the format, as it does for printf.
__attribute__((format(printf, 1, 2))) void warn(const char* fmt, ...) {
    if (quietReads) return;
    char line[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    // The finished text goes through "%s" so that a percent sign inside it is not read as a
    // format. Text beyond 511 characters is cut off.
    detail::logWarn("%s", line);
}

// Each reader leaves `out` alone when the key is missing, and logs one line and leaves it
// alone when the value has the wrong type.
void readBool(const Object& obj, const char* key, bool& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (it->value.IsBool()) {
        out = it->value.GetBool();
    } else {
        warn("PLATFORM: ads setting \"%s\" is not a flag, default kept", key);
    }
}

void readInt(const Object& obj, const char* key, int& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    // IsInt also rejects numbers written with a fraction, such as 1.0, and values outside the int
    // range.
    if (it->value.IsInt()) {
        out = it->value.GetInt();
    } else {
        warn("PLATFORM: ads setting \"%s\" is not an integer, default kept", key);
    }
}

void readCount(const Object& obj, const char* key, int64_t& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (it->value.IsInt64() && it->value.GetInt64() >= 0) {
        out = it->value.GetInt64();
    } else {
        warn("PLATFORM: ads setting \"%s\" is not an integer >= 0, default kept", key);
    }
}

void readSeconds(const Object& obj, const char* key, double& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    // IsNumber accepts whole numbers too, so both 2 and 2.5 are valid delays.
    if (it->value.IsNumber() && it->value.GetDouble() >= 0.0 &&
        it->value.GetDouble() <= kMaxSeconds) {
        out = it->value.GetDouble();
    } else {
        warn(
            "PLATFORM: ads setting \"%s\" is not a number of seconds (0 to %g), "
            "default kept",
            key, kMaxSeconds);
    }
}

void readString(const Object& obj, const char* key, std::string& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (it->value.IsString()) {
        // The explicit length keeps text after an embedded null character.
        out.assign(it->value.GetString(), it->value.GetStringLength());
    } else {
        warn("PLATFORM: ads setting \"%s\" is not a text, default kept", key);
    }
}

// Finds an object member; a member of another type logs one line.
const Object* findObject(const Object& obj, const char* key) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return nullptr;
    if (!it->value.IsObject()) {
        warn("PLATFORM: ads setting \"%s\" is not an object, default kept", key);
        return nullptr;
    }
    return &it->value;
}

void readStep(const Object& obj, const char* key, AdsSetting::Step& step) {
    const Object* s = findObject(obj, key);
    if (s == nullptr) return;
    // Stays empty when "result" is missing or not a string. The outcome is then kept, and the last
    // branch adds no second warning to the one readString gave.
    std::string result;
    readString(*s, "result", result);
    if (result == "complete") {
        step.outcome = AdOutcome::Complete;
    } else if (result == "error") {
        step.outcome = AdOutcome::Error;
    } else if (result == "invalid") {
        step.outcome = AdOutcome::Invalid;
    } else if (result == "never") {
        step.outcome = AdOutcome::Never;
    } else if (!result.empty()) {
        // At most 40 characters of the unknown word are logged.
        warn("PLATFORM: ads setting result \"%.40s\" unknown, default kept", result.c_str());
    }
    // Read whatever the outcome is, so {"delay": 2} alone changes the timing and leaves the
    // outcome as it was.
    readSeconds(*s, "delay", step.delay);
    readInt(*s, "errorCode", step.errorCode);
    readString(*s, "message", step.message);
}

void readPaid(const Object& obj, AdsSetting::Paid& paid) {
    auto it = obj.FindMember("paid");
    if (it == obj.MemberEnd()) return;
    if (it->value.IsBool()) {
        // A flag only switches the event on or off; the amount, currency and precision keep their
        // values.
        paid.enabled = it->value.GetBool();
        return;
    }
    if (!it->value.IsObject()) {
        warn(
            "PLATFORM: ads setting \"paid\" is neither a flag nor an object, "
            "default kept");
        return;
    }
    // Giving an object switches the event on, even if "all" had turned it off: "paid": false there
    // and {"valueMicros": 5000} under "lives" leave lives enabled with 5000.
    paid.enabled = true;
    readCount(it->value, "valueMicros", paid.valueMicros);
    readString(it->value, "currencyCode", paid.currencyCode);
    readInt(it->value, "precisionType", paid.precisionType);
}

void readPurpose(const Object& obj, AdsSetting::Purpose& p) {
    readCount(obj, "unit", p.unit);
    readStep(obj, "initialize", p.initialize);
    readStep(obj, "load", p.load);
    readStep(obj, "show", p.show);
    readBool(obj, "reward", p.reward);
    readInt(obj, "rewardAmount", p.rewardAmount);
    readString(obj, "rewardType", p.rewardType);
    readSeconds(obj, "open", p.open);
    readBool(obj, "dismiss", p.dismiss);
    readPaid(obj, p.paid);
}

}  // namespace

const char* adPurposeName(AdPurpose purpose) {
    auto i = static_cast<size_t>(purpose);
    // A value outside the enum gives "unknown" instead of reading past the table; a negative one
    // becomes a huge size_t and fails the same test.
    return i < static_cast<size_t>(kAdPurposeCount) ? kPurposeNames[i] : "unknown";
}

// Initializes the purposes member, so these values are in place before any JSON is read. Fields
// not set here keep the initializers of Purpose and Step.
std::array<AdsSetting::Purpose, kAdPurposeCount> AdsSetting::defaults() {
    std::array<Purpose, kAdPurposeCount> all;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i].unit = kDefaultUnits[i];
        all[i].initialize.delay = 0.1;
        all[i].load.delay = 1.0;
        all[i].show.delay = 0.2;
    }
    all[static_cast<size_t>(AdPurpose::Interstitial)].reward = false;
    return all;
}

std::string AdsSetting::adUnitId(AdPurpose purpose) const {
    // Large enough for any values: 11 characters of prefix, two numbers of at most 20 characters
    // with sign, the slash and the terminator make 53.
    char id[128];
    std::snprintf(id, sizeof id, "ca-app-pub-%" PRId64 "/%" PRId64, publisher, of(purpose).unit);
    return id;
}

bool AdsSetting::purposeOf(std::string_view adUnitId, AdPurpose& purpose) const {
    for (int i = 0; i < kAdPurposeCount; ++i) {
        auto p = static_cast<AdPurpose>(i);
        // The whole identifier must match, publisher included. If two purposes share a unit
        // number, the earlier one in the enum is returned.
        if (this->adUnitId(p) == adUnitId) {
            purpose = p;
            return true;
        }
    }
    // purpose is left unchanged here, which the AdObject constructor relies on to keep its initial
    // value.
    return false;
}

AdsSetting AdsSetting::fromJson(std::string_view text) {
    AdsSetting setting;
    rapidjson::Document doc;
    // The iterative parser keeps its nesting state off the call stack, so deeply nested text
    // cannot overflow it. The length is passed because a string_view need not end in a null
    // character.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        detail::logWarn("PLATFORM: ads setting is not a JSON object, defaults used");
        return setting;
    }
    readCount(doc, "publisher", setting.publisher);
    // "all" applies to every purpose first; each purpose's own keys then win.
    if (const Object* all = findObject(doc, "all")) {
        for (size_t i = 0; i < setting.purposes.size(); ++i) {
            // The same object is read for each purpose, so the first pass already reports its
            // wrong keys.
            quietReads = i > 0;
            readPurpose(*all, setting.purposes[i]);
        }
        // Must be reset before the loop below, or warnings about the purposes' own keys would be
        // lost.
        quietReads = false;
    }
    for (int i = 0; i < kAdPurposeCount; ++i) {
        if (const Object* p = findObject(doc, kPurposeNames[i])) {
            // Overlays what "all" left: with a load delay of 3 there and only a load errorCode
            // under "lives", lives keeps the delay of 3.
            readPurpose(*p, setting.purposes[static_cast<size_t>(i)]);
        }
    }
    return setting;
}

}  // namespace platform

/*
 * Turns the JSON text of the desktop services setting into a ServicesSetting. load reads the file
 * and passes its text to fromJson, which starts from the defaults and lets small helpers overwrite
 * one value at a time. A key that is absent or of the wrong type therefore costs only its own
 * value. A text that does not parse, is not an object or nests too deeply gives the defaults
 * throughout.
 */
#include "platform/ServicesSetting.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/FileUtils.h"
#include "platform/detail/Log.h"

namespace platform {
namespace {

// Iterative parsing keeps the nesting on the heap. A recursive parser could run out of call stack
// on a deep text before nestsDeeperThan had a chance to refuse it.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;
// Deeper documents are refused: writing a section back as text recurses once per level, and no
// setting needs more than a handful.
constexpr size_t kMaxDepth = 128;

// Whether arrays and objects nest deeper than the limit, walked without recursion.
bool nestsDeeperThan(const rapidjson::Value& root, size_t limit) {
    // Holds each value still to visit with the number of containers around it. The root has 0 and
    // counts as level 1, so with a limit of 128 a document of 128 levels passes and one of 129 is
    // refused. Plain values add no level.
    std::vector<std::pair<const rapidjson::Value*, size_t>> todo{{&root, 0}};
    while (!todo.empty()) {
        // Copies the pair, so value and depth stay usable after pop_back and while the loops below
        // make the vector grow.
        auto [value, depth] = todo.back();
        todo.pop_back();
        if (value->IsArray()) {
            if (depth + 1 > limit) return true;
            for (const auto& item : value->GetArray()) todo.emplace_back(&item, depth + 1);
        } else if (value->IsObject()) {
            if (depth + 1 > limit) return true;
            for (const auto& member : value->GetObject())
                todo.emplace_back(&member.value, depth + 1);
        }
    }
    return false;
}

// Accept recurses once per level, so the value must come from a document that has passed
// nestsDeeperThan.
std::string toJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The helpers share one rule: an absent key is passed over silently, and a value of the wrong type
// is logged and leaves out untouched. Nothing is converted, so 1 or "true" does not count as a
// flag.
void readBool(const rapidjson::Value& obj, const char* key, bool& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (it->value.IsBool()) {
        out = it->value.GetBool();
    } else {
        detail::logWarn("PLATFORM: services setting \"%s\" is not a flag, default kept", key);
    }
}

void readInt(const rapidjson::Value& obj, const char* key, int& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    // True only for a number written as an integer that fits an int: 3.0 and 3000000000 both keep
    // the default.
    if (it->value.IsInt()) {
        out = it->value.GetInt();
    } else {
        detail::logWarn("PLATFORM: services setting \"%s\" is not an integer, default kept", key);
    }
}

void readDelay(const rapidjson::Value& obj, const char* key, double& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    // Integers pass too, as GetDouble converts them. A negative delay keeps the default, whereas
    // one that is too long is cut to the limit below.
    if (it->value.IsNumber() && it->value.GetDouble() >= 0.0) {
        out = it->value.GetDouble();
        if (out > ServicesSetting::kMaxDelay) {
            detail::logWarn("PLATFORM: services setting \"%s\" is over %.0f s, %.0f s used", key,
                            ServicesSetting::kMaxDelay, ServicesSetting::kMaxDelay);
            out = ServicesSetting::kMaxDelay;
        }
    } else {
        detail::logWarn("PLATFORM: services setting \"%s\" is not a number >= 0, default kept",
                        key);
    }
}

void readString(const rapidjson::Value& obj, const char* key, std::string& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (it->value.IsString()) {
        // Copies by length, so a zero character written as an escape in the JSON does not cut the
        // text short.
        out.assign(it->value.GetString(), it->value.GetStringLength());
    } else {
        detail::logWarn("PLATFORM: services setting \"%s\" is not a text, default kept", key);
    }
}

// Reads the three fields independently of each other: {"result": "error"} changes the outcome and
// keeps the default delay and error code.
void readRequest(const rapidjson::Value& obj, const char* key, ServicesSetting::Request& out) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return;
    if (!it->value.IsObject()) {
        detail::logWarn("PLATFORM: services setting \"%s\" is not an object, default kept", key);
        return;
    }
    std::string outcome;
    readString(it->value, "result", outcome);
    if (outcome == "complete") {
        out.outcome = RemoteOutcome::Complete;
    } else if (outcome == "error") {
        out.outcome = RemoteOutcome::Error;
    } else if (outcome == "invalid") {
        out.outcome = RemoteOutcome::Invalid;
    } else if (outcome == "never") {
        out.outcome = RemoteOutcome::Never;
    } else if (!outcome.empty()) {
        // Reached only with a text that is not empty. A missing result, one of the wrong type and
        // "" leave outcome empty and keep the default without this message.
        detail::logWarn("PLATFORM: services setting result \"%s\" unknown, default kept",
                        outcome.c_str());
    }
    readDelay(it->value, "delay", out.delay);
    readInt(it->value, "errorCode", out.errorCode);
}

}  // namespace

// ok may be null. It tells only whether the text was usable as a whole; single values that were
// refused still leave it true.
ServicesSetting ServicesSetting::fromJson(std::string_view text, bool* ok) {
    ServicesSetting setting;
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    // The order matters: the document is examined only once it has parsed, and the depth is
    // checked before toJsonText writes a section back with recursion.
    if (doc.HasParseError() || !doc.IsObject() || nestsDeeperThan(doc, kMaxDepth)) {
        if (ok != nullptr) *ok = false;
        return setting;
    }
    if (ok != nullptr) *ok = true;

    auto consent = doc.FindMember("consent");
    if (consent != doc.MemberEnd() && consent->value.IsObject()) {
        readBool(consent->value, "checked", setting.consent.checked);
        readBool(consent->value, "canRequestAds", setting.consent.canRequestAds);
        readInt(consent->value, "errorCode", setting.consent.errorCode);
    }
    readString(doc, "language", setting.language);
    readString(doc, "privacyPolicyUrl", setting.privacyPolicyUrl);
    readString(doc, "rateAppUrl", setting.rateAppUrl);
    readString(doc, "opener", setting.opener);
    readString(doc, "notifier", setting.notifier);

    auto remote = doc.FindMember("remoteConfig");
    if (remote != doc.MemberEnd() && remote->value.IsObject()) {
        readRequest(remote->value, "init", setting.remote.init);
        readRequest(remote->value, "fetch", setting.remote.fetch);
        auto values = remote->value.FindMember("values");
        if (values != remote->value.MemberEnd() && values->value.IsObject()) {
            for (auto& m : values->value.GetObject()) {
                // A key that occurs twice keeps its last value. The text "x" is stored as x
                // without quotes, while an inline {"b": 1} is stored as the compact text {"b":1}.
                std::string key(m.name.GetString(), m.name.GetStringLength());
                // A text is taken as it is; any other JSON value is kept as its
                // JSON text, so that a policy object can be written inline.
                setting.remote.values[key] =
                    m.value.IsString() ? std::string(m.value.GetString(), m.value.GetStringLength())
                                       : toJsonText(m.value);
            }
        }
    }
    auto ads = doc.FindMember("ads");
    if (ads != doc.MemberEnd() && ads->value.IsObject()) {
        // The section is kept as text and also parsed from that same text, so both fields describe
        // the same ads setting. A value that is not an object leaves both at their defaults.
        setting.adsJson = toJsonText(ads->value);
        setting.ads = AdsSetting::fromJson(setting.adsJson);
    } else if (ads != doc.MemberEnd()) {
        detail::logWarn("PLATFORM: services setting \"ads\" is not an object, default kept");
    }
    readString(doc, "crashLibrary", setting.crashLibrary);
    return setting;
}

ServicesSetting ServicesSetting::load(const std::string& path) {
    using engine::FileUtils;
    std::error_code ec;
    std::string text;
    int error = 0;
    const FileUtils::ReadStatus status = FileUtils::getInstance()->readText(
        std::filesystem::absolute(path, ec).string(), text, kMaxFileBytes, &error);
    // Running without a setting file is normal, so the defaults are used without a warning.
    if (status == FileUtils::ReadStatus::Missing) return ServicesSetting{};
    if (status != FileUtils::ReadStatus::Ok) {
        detail::logWarn("PLATFORM: %s cannot be read (%s), defaults used", path.c_str(),
                        FileUtils::describe(status, error, kMaxFileBytes).c_str());
        return ServicesSetting{};
    }
    bool ok = false;
    ServicesSetting setting = fromJson(text, &ok);
    // Only the message is left to do here, since fromJson has already returned the defaults in
    // this case.
    if (!ok) {
        detail::logWarn(
            "PLATFORM: %s is not a JSON object (or nests deeper than %zu levels), defaults used",
            path.c_str(), kMaxDepth);
    }
    return setting;
}

}  // namespace platform

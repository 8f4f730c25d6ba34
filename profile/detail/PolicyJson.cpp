/*
 * Reads a policy text into four optional integers, each looked up on its own, so one unusable
 * member leaves the others intact.
 */
#include "profile/detail/PolicyJson.h"

#include <rapidjson/document.h>

namespace vantile::detail {

bool parsePolicy(const std::string& json, Policy& out) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // On this return out is untouched and keeps its earlier values.
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto member = [&doc](const char* key) -> std::optional<int> {
        auto it = doc.FindMember(key);
        // A number written as 3.0 is not an integer here and gives an empty member.
        if (it == doc.MemberEnd() || !it->value.IsInt()) return std::nullopt;
        return it->value.GetInt();
    };
    out.after = member("after");
    out.count = member("count");
    out.level = member("level");
    out.timeout = member("timeout");
    return true;
}

}  // namespace vantile::detail

#pragma once
// Property lists through libplist. Reading accepts XML and binary plists; writing produces
// XML. Malformed input never crashes: it reads as an empty container and logs one line. A text
// or key with a NUL character counts as malformed: XML cannot hold one, and every reader of
// ours takes texts as C strings somewhere (paths, names). Data reads as a text of its bytes,
// NULs included (the writer refuses to save such a text, it would be cut short).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

// Parses a plist document whose root is a dictionary. `origin` names it in the log line.
// Malformed, empty or non-dictionary input gives an empty map and one "PLIST: ..." line.
[[nodiscard]] ValueMap plistToValueMap(const std::vector<uint8_t>& bytes,
                                       const std::string& origin);
// Same for a document whose root is an array.
[[nodiscard]] ValueVector plistToValueVector(const std::vector<uint8_t>& bytes,
                                             const std::string& origin);
// Parses any plist document into a Value (null on failure, with one log line).
[[nodiscard]] Value plistToValue(const std::vector<uint8_t>& bytes, const std::string& origin);

// Serialises to an XML plist. Returns false (and logs) if libplist fails or a text or key
// holds a NUL character (it would be cut there).
// Every int64 and every finite double is written exactly; null values inside maps are
// skipped and inside vectors become empty strings.
[[nodiscard]] bool valueToPlistXml(const Value& root, std::string& out);

}  // namespace engine

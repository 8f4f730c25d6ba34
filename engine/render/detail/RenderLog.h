#pragma once
// Internal: one place where engine/render writes its log lines, so each line carries
// its module tag ("TEXTURE: ...", "LABEL: ...") and goes through the engine's log.

namespace engine::detail {

// printf-style warning line; the format should start with the module tag.
void renderWarn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine::detail

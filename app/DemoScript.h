#pragma once

namespace vantile {

// The bundled demo script (app/demo.script, built into the program): a headless run without
// a script of its own plays it.
extern const char* const kDemoScript;

}  // namespace vantile

// Linked into every program and test of a sanitizer build (VANTILE_SANITIZE): the sanitizers
// ask these functions for their defaults at start-up, so the settings hold wherever the program
// runs (the build's asset generator, ctest, gtest's test discovery, a shell) without any
// environment variable.

// The leak checker reports only what we own: fontconfig (under cairo and SDL2_ttf) keeps its
// configuration caches until the process ends.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(readability-identifier-naming)
    return "leak:libfontconfig.so\n";
}

// Undefined behaviour stops the program with a stack (the build also compiles with
// -fno-sanitize-recover, so it cannot go on).
extern "C" const char* __ubsan_default_options() {  // NOLINT(readability-identifier-naming)
    return "print_stacktrace=1:halt_on_error=1";
}

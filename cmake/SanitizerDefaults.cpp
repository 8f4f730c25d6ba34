// Linked into every program and test of a sanitizer build (cmake/Sanitizers.cmake): the
// sanitizers ask these functions for their defaults at start-up, so the settings hold wherever
// the program runs (the build's asset generator, ctest, gtest's test discovery, a shell, a fuzz
// target) without any environment variable.

// NOLINTBEGIN(readability-identifier-naming): the sanitizers' own names

// The leak checker reports only what we own: the outside libraries of
// cmake/lsan-suppressions.txt keep caches until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return
#include "LsanSuppressions.inc"
        "";
}

// Undefined behaviour stops the program with a stack (the build also compiles with
// -fno-sanitize-recover, so it cannot go on).
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// A data race or a lock-order inversion fails the program that shows it, with both stacks.
extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1";
}

// NOLINTEND(readability-identifier-naming)

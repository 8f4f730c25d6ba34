#include "engine/core/SignalStack.h"

#include <signal.h>

#include <cstdlib>

namespace engine {

#ifdef __EMSCRIPTEN__

// A browser delivers no signals to the page's threads and has no sigaltstack: nothing to set.
SignalStack::SignalStack() = default;
SignalStack::~SignalStack() = default;

#else

SignalStack::SignalStack() {
    stack_t current{};
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
    memory_ = std::malloc(kSize);
    if (memory_ == nullptr) return;
    stack_t alt{};
    alt.ss_sp = memory_;
    alt.ss_size = kSize;
    if (::sigaltstack(&alt, nullptr) != 0) {
        std::free(memory_);
        memory_ = nullptr;
    }
}

SignalStack::~SignalStack() {
    if (memory_ == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
    std::free(memory_);
}

#endif

}  // namespace engine

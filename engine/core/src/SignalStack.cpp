#include "engine/core/SignalStack.h"

#include <signal.h>

#include <cstdlib>

namespace engine {

// The browser has no signals to take: there a SignalStack holds nothing.
#ifndef __EMSCRIPTEN__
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
#else
SignalStack::SignalStack() = default;
SignalStack::~SignalStack() = default;
#endif

}  // namespace engine

/*
 * Keeps callables in a map under their name and signature and runs them on request. A call goes
 * through find, then checks that the stored variant holds the kind it needs and that the callable
 * is not empty, and only then invokes it. The same name can therefore stand for several methods
 * with different signatures. The map has no lock, and callables run in place inside it, so one
 * must not remove or replace itself while it runs.
 */
#include "platform/Activity.h"

#include <cassert>

namespace platform {

Activity& Activity::instance() {
    static Activity activity;
    return activity;
}

// The case numbers follow the order of the alternatives in Method, so reordering that variant
// means reordering these too.
const char* Activity::signatureOf(const Method& method) {
    switch (method.index()) {
        case 0:
            return kBoolSig;
        case 1:
            return kIntSig;
        case 2:
            return kVoidSig;
        case 3:
            return kStringSig;
        case 4:
            return kIntArgSig;
        default:
            return kTextIntIntSig;
    }
}

// The assert is gone in builds with NDEBUG. A mismatched pair is then stored, and the kind check
// in the calls makes it behave like a failed lookup.
void Activity::define(const std::string& name, const std::string& signature, Method method) {
    assert(signature == signatureOf(method) &&
           "Activity::define: the signature does not match the callable; pass the signature "
           "constant of its kind (kBoolSig, kIntSig, ...)");
    methods_[{name, signature}] = std::move(method);
}

void Activity::remove(const std::string& name) {
    for (auto it = methods_.begin(); it != methods_.end();) {
        // Goes through the whole map, as a name may be stored under several signatures. erase
        // invalidates its iterator, so the loop continues from the one it returns.
        if (it->first.first == name) {
            it = methods_.erase(it);
        } else {
            ++it;
        }
    }
}

void Activity::clear() {
    methods_.clear();
}

// Looks at the key alone: an entry with an empty callable counts here, though a call to it fails.
bool Activity::has(const std::string& name, const std::string& signature) const {
    return find(name, signature) != nullptr;
}

const Activity::Method* Activity::find(const std::string& name,
                                       const std::string& signature) const {
    auto it = methods_.find({name, signature});
    return it == methods_.end() ? nullptr : &it->second;
}

// An empty optional means no call was made, which keeps it apart from a method that answered
// false.
std::optional<bool> Activity::callBool(const std::string& name,
                                       const std::string& signature) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<BoolMethod>(*m) || !std::get<BoolMethod>(*m)) {
        return std::nullopt;
    }
    return std::get<BoolMethod>(*m)();
}

std::optional<int> Activity::callInt(const std::string& name, const std::string& signature) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<IntMethod>(*m) || !std::get<IntMethod>(*m)) {
        return std::nullopt;
    }
    return std::get<IntMethod>(*m)();
}

std::optional<std::string> Activity::callString(const std::string& name,
                                                const std::string& signature) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<StringMethod>(*m) || !std::get<StringMethod>(*m)) {
        return std::nullopt;
    }
    return std::get<StringMethod>(*m)();
}

bool Activity::callVoid(const std::string& name, const std::string& signature) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<VoidMethod>(*m) || !std::get<VoidMethod>(*m)) {
        return false;
    }
    // The first parentheses are the argument of std::get, the second the call itself.
    std::get<VoidMethod> (*m)();
    return true;
}

bool Activity::callVoid(const std::string& name, const std::string& signature, int arg) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<IntArgMethod>(*m) || !std::get<IntArgMethod>(*m)) {
        return false;
    }
    std::get<IntArgMethod> (*m)(arg);
    return true;
}

// The text is passed on by reference, so a method that needs it later must copy it.
bool Activity::callVoid(const std::string& name, const std::string& signature,
                        const std::string& text, int a, int b) const {
    const Method* m = find(name, signature);
    if (m == nullptr || !std::holds_alternative<TextIntIntMethod>(*m) ||
        !std::get<TextIntIntMethod>(*m)) {
        return false;
    }
    std::get<TextIntIntMethod> (*m)(text, a, b);
    return true;
}

}  // namespace platform

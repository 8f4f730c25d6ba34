#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// The app's activity as the game sees it: a registry of static methods that the
// game looks up by name and signature before every call, the way a native
// library calls into its host. The desktop program fills it (see
// DesktopActivity.h); tests fill it with their own methods or remove one to see
// the lookup fail. Main thread only.
//
// Signatures use the host's type letters: "()Z" answers a flag, "()I" an int,
// "()V" nothing, "()Ljava/lang/String;" a text, "(I)V" takes an int and
// "(Ljava/lang/String;II)V" takes a text and two ints.
class Activity {
public:
    using BoolMethod = std::function<bool()>;           // "()Z"
    using IntMethod = std::function<int()>;             // "()I"
    using VoidMethod = std::function<void()>;           // "()V"
    using StringMethod = std::function<std::string()>;  // "()Ljava/lang/String;"
    using IntArgMethod = std::function<void(int)>;      // "(I)V"
    using TextIntIntMethod =
        std::function<void(const std::string&, int, int)>;  // "(Ljava/lang/String;II)V"
    using Method = std::variant<BoolMethod, IntMethod, VoidMethod, StringMethod, IntArgMethod,
                                TextIntIntMethod>;

    static constexpr const char* kBoolSig = "()Z";
    static constexpr const char* kIntSig = "()I";
    static constexpr const char* kVoidSig = "()V";
    static constexpr const char* kStringSig = "()Ljava/lang/String;";
    static constexpr const char* kIntArgSig = "(I)V";
    static constexpr const char* kTextIntIntSig = "(Ljava/lang/String;II)V";

    // The process-wide registry.
    static Activity& instance();

    // Registers (or replaces) a method. The signature must be the one that
    // belongs to the kind of callable given (asserted).
    void define(const std::string& name, const std::string& signature, Method method);
    // Removes every method of that name; a later lookup fails.
    void remove(const std::string& name);
    // Removes every method.
    void clear();
    // Whether a method with exactly this name and signature is registered.
    [[nodiscard]] bool has(const std::string& name, const std::string& signature) const;

    // Calls: each looks the method up by name and signature first; a failed
    // lookup returns nullopt (or false for methods that answer nothing) and
    // calls nothing.
    std::optional<bool> callBool(const std::string& name, const std::string& signature) const;
    std::optional<int> callInt(const std::string& name, const std::string& signature) const;
    std::optional<std::string> callString(const std::string& name,
                                          const std::string& signature) const;
    bool callVoid(const std::string& name, const std::string& signature) const;
    bool callVoid(const std::string& name, const std::string& signature, int arg) const;
    bool callVoid(const std::string& name, const std::string& signature, const std::string& text,
                  int a, int b) const;

    // The signature that belongs to a kind of callable.
    [[nodiscard]] static const char* signatureOf(const Method& method);

private:
    const Method* find(const std::string& name, const std::string& signature) const;

    std::map<std::pair<std::string, std::string>, Method> methods_;  // (name, signature) -> method
};

}  // namespace platform

#pragma once
// Machine-readable events for the host's event log: scene changes, sounds,
// JNI calls, store writes. Emitters pass a kind and a JSON object body; with
// no sink installed emitting costs one branch.
#include <functional>
#include <string>

namespace engine {

class Trace {
public:
    // kind: "scene", "sound", "jni", "store", ...; fieldsJson: a JSON object, e.g. {"name":"x"}.
    using Sink = std::function<void(const std::string& kind, const std::string& fieldsJson)>;
    static void setSink(Sink sink);
    static bool enabled();
    static void emit(const std::string& kind, const std::string& fieldsJson);
    // Quotes and escapes a string for a JSON body.
    static std::string quote(const std::string& text);
};

}  // namespace engine

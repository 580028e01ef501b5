#pragma once
// Reading JSON text without letting the reader's exceptions out: jsoncpp throws when nesting runs
// past its stack limit, which a damaged or hostile file can do.
#include <json/value.h>

#include <string>

namespace engine {

enum class JsonRead {
    Ok,
    Malformed,  // `root` keeps what parsed before the error
    Unreadable  // the reader gave up (nesting too deep); `root` is null
};

struct JsonReadOptions {
    bool strict = false;  // no comments, one top-level object or array, nothing after it
    int stackLimit = 0;   // deepest nesting accepted; 0 keeps the reader's own limit
    bool collectComments = false;  // keep comments on the values they belong to
};

// `errors` receives the reader's message when the result is not Ok.
JsonRead readJson(const std::string& text, Json::Value& root, std::string& errors, const JsonReadOptions& options = {});

}  // namespace engine

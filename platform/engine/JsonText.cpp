/*
 * Parses JSON text with jsoncpp and reports a syntax error, or an exception thrown by the parse,
 * as a result code with a message.
 */
#include "engine/JsonText.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace engine {

JsonRead readJson(const std::string& text, Json::Value& root, std::string& errors, const JsonReadOptions& options) {
    Json::CharReaderBuilder builder;
    // Strict mode writes many settings, its own stack limit among them, so it must come before the
    // overrides below.
    if (options.strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["collectComments"] = options.collectComments;
    if (options.stackLimit > 0) builder["stackLimit"] = options.stackLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    root = Json::Value();
    errors.clear();
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors) ? JsonRead::Ok
                                                                                     : JsonRead::Malformed;
    } catch (const std::exception& e) {
        root = Json::Value();
        errors = e.what();
        return JsonRead::Unreadable;
    }
}

}  // namespace engine

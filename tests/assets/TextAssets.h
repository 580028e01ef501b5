#pragma once
// What the text checks read: the generator's inventory and translation tables (sources) and the
// generated string files, parsed with the game's own reader.
#include <gtest/gtest.h>
#include <json/json.h>
#include <utf8cpp/utf8.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "services/StringFileReader.h"
#include "support/Harness.h"

namespace textassets {

inline bool readBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

inline Json::Value readJson(const std::string& path) {
    std::string bytes;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(readBytes(path, bytes) ? bytes : std::string());
    if (!Json::parseFromStream(builder, in, &root, &errors)) return Json::Value();
    return root;
}

inline std::string generatorDir() { return std::string(TOYPHONE_SOURCE_DIR) + "/tools/assetgen/"; }
inline std::string assetPath(const std::string& rel) { return testsupport::Harness::assetDir() + "/" + rel; }

inline const Json::Value& inventory() {
    static const Json::Value root = assettest::inventory();
    return root;
}

inline std::vector<std::string> list(const Json::Value& array) { return assettest::strings(array); }
inline std::vector<std::string> locales() { return list(inventory()["strings"]["locales"]); }
inline std::vector<std::string> keys() { return list(inventory()["strings"]["keys"]); }
inline std::set<std::string> outgoingKeys() {
    const auto v = list(inventory()["strings"]["outgoing"]);
    return {v.begin(), v.end()};
}

// The translation table of a language as written in tools/assetgen/strings (reading order).
inline std::map<std::string, std::string> sourceTexts(const std::string& code) {
    std::map<std::string, std::string> out;
    const Json::Value root = readJson(generatorDir() + "strings/" + code + ".json");
    for (const std::string& name : root.getMemberNames()) out[name] = root[name].asString();
    return out;
}

// The generated string file of a language, read as the game reads it; `found` tells whether it exists.
inline vx::StringFileReader::Table readStringFile(const std::string& code, bool* found = nullptr) {
    vx::StringFileReader::Table table;
    std::string bytes;
    const bool ok = readBytes(assetPath("localized/localized_" + code), bytes);
    if (found) *found = ok;
    if (ok) vx::StringFileReader::read(bytes, table, "localized_" + code);
    return table;
}

// The text of a key; a missing key is a failure of the calling test, which goes on with "".
inline std::string textOf(const vx::StringFileReader::Table& table, const std::string& key) {
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    ADD_FAILURE() << "key missing: " << key;
    return std::string();
}

inline std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    utf8::utf8to32(utf8.begin(), utf8.end(), std::back_inserter(out));
    return out;
}

inline std::string fromCodePoints(const std::u32string& text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

inline bool hasArabic(const std::string& utf8) {
    for (char32_t c : codePoints(utf8)) {
        if (c >= 0x0600 && c <= 0x06FF) return true;
    }
    return false;
}

}  // namespace textassets

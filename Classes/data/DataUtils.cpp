/*
 * Turns scrambled JSON files into values and offers small text helpers. A document is read as
 * bytes, unscrambled in place and then parsed; the getters pick typed members out of the result.
 * The text helpers at the end are independent of the JSON part.
 */
#include "data/DataUtils.h"

#include <json/json.h>
#include <utf8cpp/utf8.h>

#include <cstdint>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace Game {

unsigned char scrambleKey() {
    return static_cast<unsigned char>(TOYPHONE_SCRAMBLE_KEY);
}

Json::Value jsonParse(const std::string& text) {
    engine::JsonReadOptions options;
    options.collectComments = true;
    Json::Value root;
    std::string errors;
    // Malformed text is deliberately not reported: the document yields its parsed part.
    if (engine::readJson(text, root, errors, options) == engine::JsonRead::Unreadable)
        engine::log("jsonReadDocument: document not read: %s", errors.c_str());
    return root;
}

Json::Value jsonReadDocument(std::string path) {
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    // An empty file has length 0, so the loop touches no byte and the parser receives empty text.
    encryptDecrypt(bytes.data(), static_cast<int>(bytes.size()));
    return jsonParse(std::string(bytes.begin(), bytes.end()));
}

std::string jsonGetString(Json::Value object, std::string name) {
    // The object is a copy, so looking up a missing name adds a null member to the copy only. That
    // null reads as an empty string.
    return object[name].asString();
}

bool jsonGetBool(Json::Value object, std::string name) {
    // Goes through an integer: true gives 1, a missing member gives 0, and 0.5 is cut to 0 and so
    // reads as false.
    return object[name].asInt() != 0;
}

int jsonGetInt(Json::Value object, std::string name) {
    return object[name].asInt();
}

float jsonGetFloat(Json::Value object, std::string name) {
    const Json::Value& member = object[name];
    // The kind is checked first, so a string or a missing member gives 0 instead of a failed
    // conversion.
    if (member.isDouble()) return member.asFloat();
    if (member.isInt()) return static_cast<float>(member.asInt());
    return 0.0f;
}

Json::Value jsonGetArray(Json::Value object, std::string name) {
    // The kind is not checked; a missing name gives a null value, whose size is 0.
    return object[name];
}

void jsonTestObject(Json::Value) {}

}  // namespace Game

void encryptDecrypt(unsigned char* buf, int len) {
    const unsigned char key = Game::scrambleKey();
    for (int i = 0; i < len; ++i) buf[i] ^= key;
}

std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out) {
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter)) out.push_back(piece);
    return out;
}

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

bool isUtf8StringContainsArabicSymbols(std::string& text) {
    auto it = text.begin();
    while (it != text.end()) {
        const uint32_t cp = utf8::next(it, text.end());
        // Tests the basic Arabic block only; presentation forms such as U+FE8D lie outside it.
        if (cp >= 0x0600 && cp <= 0x06FF) return true;
    }
    return false;
}

std::string getReversedUtf8String(std::string& text) {
    std::vector<uint32_t> codePoints;
    auto it = text.begin();
    while (it != text.end()) codePoints.push_back(utf8::next(it, text.end()));
    std::string reversed;
    // The same code points encode to the same number of bytes, so this capacity is exact.
    reversed.reserve(text.size());
    for (auto cp = codePoints.rbegin(); cp != codePoints.rend(); ++cp) utf8::append(*cp, std::back_inserter(reversed));
    return reversed;
}

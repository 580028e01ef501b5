#pragma once
// Small shared helpers: the byte scramble of the app's JSON files, a reader for
// scrambled JSON documents with typed getters, string splitting, and the two
// UTF-8 helpers that let left-to-right layout show Arabic text.
#include <json/value.h>

#include <string>
#include <vector>

namespace Game {

// The scramble key byte, shared with the asset generator through the build.
unsigned char scrambleKey();

// Reads a scrambled JSON file found through the search paths. A missing or empty
// file gives a null value; malformed text gives what the parser built before it
// stopped; input nested too deeply to parse gives a null value.
Json::Value jsonReadDocument(std::string path);

// Same, on bytes already unscrambled.
Json::Value jsonParse(const std::string& text);

std::string jsonGetString(Json::Value object, std::string name);
bool jsonGetBool(Json::Value object, std::string name);
int jsonGetInt(Json::Value object, std::string name);
float jsonGetFloat(Json::Value object, std::string name);
Json::Value jsonGetArray(Json::Value object, std::string name);
void jsonTestObject(Json::Value object);

}  // namespace Game

// XORs `len` bytes in place with the scramble key; applying it twice restores them.
void encryptDecrypt(unsigned char* buf, int len);

// Appends the pieces of `text` between delimiters to `out` (not cleared first).
// Consecutive delimiters give empty pieces; a delimiter at the end gives no empty last piece.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& out);
std::vector<std::string> split(const std::string& text, char delimiter);

// Both decode `text` as UTF-8 and throw utfcpp's exceptions on malformed input.
bool isUtf8StringContainsArabicSymbols(std::string& text);
// The code points of `text` in reverse order.
std::string getReversedUtf8String(std::string& text);

#pragma once
// Languages in the engine's numbering, extended by Indonesian (20) and
// Chinese Traditional (21). Stored as an integer in the settings.
#include <string>
#include <vector>

namespace Game {

enum Language : int {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
    NorwegianBokmal = 13,
    Polish = 14,
    Turkish = 15,
    Ukrainian = 16,
    Hindi = 17,
    Thai = 18,
    Romanian = 19,
    Indonesian = 20,
    ChineseTraditional = 21,
};

// The text key of the language's name in the language window; empty when it has none.
std::string languageDisplayNameKey(Language language);

// The language's name in its own language and script ("Deutsch", "日本語"), as a reader finds it
// whoever reads; empty when it has none. Arabic comes in reading order.
std::string languageOwnName(Language language);

// The language a device language code stands for at first start; English for any
// code without one.
Language languageFromDeviceCode(const std::string& code);
// The device language codes that have a language of their own, in table order.
std::vector<std::string> deviceLanguageCodes();

}  // namespace Game

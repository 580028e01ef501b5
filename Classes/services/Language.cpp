#include "services/Language.h"

namespace Game {
namespace {

struct DeviceCode {
    const char* code;
    Language language;
};

// Indonesian and Chinese Traditional are reached only by the user's choice.
const DeviceCode kDeviceCodes[] = {
    {"en", English},     {"zh", Chinese},   {"fr", French},     {"it", Italian},
    {"de", German},      {"es", Spanish},   {"nl", Dutch},      {"ru", Russian},
    {"ko", Korean},      {"ja", Japanese},  {"hu", Hungarian},  {"pt", Portuguese},
    {"ar", Arabic},      {"nb", NorwegianBokmal}, {"pl", Polish}, {"tr", Turkish},
    {"uk", Ukrainian},   {"hi", Hindi},     {"th", Thai},       {"ro", Romanian},
};

// The languages of the language window: the text key of the name shown, and the name a speaker
// of the language looks for in a list of languages.
struct Names {
    Language language;
    const char* key;
    const char* ownName;
};

const Names kNames[] = {
    {English, "English", "English"},
    {Chinese, "Chinese", "简体中文"},
    {French, "French", "Français"},
    {German, "German", "Deutsch"},
    {Spanish, "Spanish", "Español"},
    {Dutch, "Dutch", "Nederlands"},
    {Russian, "Russian", "Русский"},
    {Korean, "Korean", "한국어"},
    {Japanese, "Japanese", "日本語"},
    {Portuguese, "Portuguese", "Português"},
    {Arabic, "Arabic", "العربية"},
    {Hindi, "Hindi", "हिन्दी"},
    {Thai, "Thai", "ไทย"},
    {Indonesian, "Indonesian", "Bahasa Indonesia"},
    {ChineseTraditional, "Chinese Traditional", "繁體中文"},
};

const Names* namesOf(Language language) {
    for (const Names& entry : kNames) {
        if (entry.language == language) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string languageOwnName(Language language) {
    const Names* names = namesOf(language);
    return names ? names->ownName : "";
}

std::string languageDisplayNameKey(Language language) {
    const Names* names = namesOf(language);
    return names ? names->key : "";
}

std::vector<std::string> deviceLanguageCodes() {
    std::vector<std::string> codes;
    for (const DeviceCode& entry : kDeviceCodes) codes.emplace_back(entry.code);
    return codes;
}

// The whole code must match exactly, in lower case: "fr" gives French, while "FR", an unknown code
// or an empty one gives English.
Language languageFromDeviceCode(const std::string& code) {
    for (const DeviceCode& entry : kDeviceCodes) {
        if (code == entry.code) return entry.language;
    }
    return English;
}

}  // namespace Game

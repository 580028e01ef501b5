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

struct DisplayName {
    Language language;
    const char* key;
};

const DisplayName kDisplayNames[] = {
    {English, "English"},       {Chinese, "Chinese"},   {French, "French"},
    {German, "German"},         {Spanish, "Spanish"},   {Dutch, "Dutch"},
    {Russian, "Russian"},       {Korean, "Korean"},     {Japanese, "Japanese"},
    {Portuguese, "Portuguese"}, {Arabic, "Arabic"},     {Hindi, "Hindi"},
    {Thai, "Thai"},             {Indonesian, "Indonesian"}, {ChineseTraditional, "Chinese Traditional"},
};

// What a speaker of each language looks for in a list of languages.
const DisplayName kOwnNames[] = {
    {English, "English"},          {Spanish, "Español"},         {French, "Français"},
    {Hindi, "हिन्दी"},             {Portuguese, "Português"},     {Russian, "Русский"},
    {Chinese, "简体中文"},          {Japanese, "日本語"},          {German, "Deutsch"},
    {Dutch, "Nederlands"},         {Arabic, "العربية"},           {Thai, "ไทย"},
    {Indonesian, "Bahasa Indonesia"}, {ChineseTraditional, "繁體中文"}, {Korean, "한국어"},
};

}  // namespace

std::string languageOwnName(Language language) {
    for (const DisplayName& entry : kOwnNames) {
        if (entry.language == language) return entry.key;
    }
    return "";
}

std::string languageDisplayNameKey(Language language) {
    for (const DisplayName& entry : kDisplayNames) {
        if (entry.language == language) return entry.key;
    }
    return "";
}

std::vector<std::string> deviceLanguageCodes() {
    std::vector<std::string> codes;
    for (const DeviceCode& entry : kDeviceCodes) codes.emplace_back(entry.code);
    return codes;
}

Language languageFromDeviceCode(const std::string& code) {
    for (const DeviceCode& entry : kDeviceCodes) {
        if (code == entry.code) return entry.language;
    }
    return English;
}

}  // namespace Game

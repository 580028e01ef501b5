/*
 * Turns keys into text through two tables, one English and one for the current language. The first
 * shared() builds the instance; init then fills the English table, picks the start language from
 * the device and hands it to setLocalization. That method chooses the string file and the font
 * folder, and later language changes go through it too. A lookup that finds no entry yields a
 * fixed placeholder.
 */
#include "services/Localized.h"

#include <cstdarg>
#include <cstdio>

#include "engine/FileUtils.h"
#include "services/DeviceLanguage.h"
#include "services/StringFileReader.h"

namespace vx {
namespace {

std::shared_ptr<localized>& sharedLocalized() {
    static std::shared_ptr<localized> instance;
    return instance;
}

const char* const kUnknownKey = "unknown key";
const char* const kFilePrefix = "localized/localized_";

struct LocaleCode {
    Game::Language language;
    const char* code;
};

// Norwegian Bokmål, Turkish and Ukrainian have no code of their own.
const LocaleCode kLocaleCodes[] = {
    {Game::English, "en"},    {Game::Chinese, "zh"},   {Game::French, "fr"},    {Game::Italian, "it"},
    {Game::German, "de"},     {Game::Spanish, "es"},   {Game::Dutch, "nl"},     {Game::Russian, "ru"},
    {Game::Korean, "ko"},     {Game::Japanese, "ja"},  {Game::Hungarian, "hu"}, {Game::Portuguese, "pt"},
    {Game::Arabic, "ar"},     {Game::Polish, "pl"},    {Game::Hindi, "hi"},     {Game::Thai, "th"},
    {Game::Romanian, "ro"},   {Game::Indonesian, "id"}, {Game::ChineseTraditional, "zh-TW"},
};

}  // namespace

// Formats into the fixed-size buffer the F forms use; longer texts are cut.
std::string localized::formatKey(const std::map<std::string, std::string>& table, const char* key, va_list args) {
    // The stored text is itself the printf format, so in each translation its placeholders must
    // agree with the caller's arguments in order and type.
    auto it = table.find(key);
    if (it == table.end()) return kUnknownKey;
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, it->second.c_str(), args);
    return buffer;
}

std::shared_ptr<localized> localized::shared() {
    std::shared_ptr<localized>& instance = sharedLocalized();
    if (!instance) {
        instance = std::make_shared<localized>();
        instance->init();
    }
    return instance;
}

void localized::releaseShared() {
    sharedLocalized().reset();
}

void localized::init() {
    for (const LocaleCode& entry : kLocaleCodes) languageCodes[entry.language] = entry.code;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // English has to be read before setLocalization runs, which copies this table when it falls
    // back.
    readFile(files->fullPathForFilename(std::string(kFilePrefix) + "en"), enStrings);
    enFontFolder = "fonts/en/";
    // English is also the member's initial value, so a fresh instance asks the device here.
    if (currentLanguage == Game::English) currentLanguage = Game::languageFromDeviceCode(deviceLanguageCode());
    setLocalization(currentLanguage);
}

void localized::readFile(const std::string& fullPath, std::map<std::string, std::string>& table) {
    if (fullPath.empty()) return;
    const std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(fullPath);
    StringFileReader::read(std::string(bytes.begin(), bytes.end()), table, fullPath);
}

void localized::setLocalization(Game::Language language) {
    currentLanguage = language;
    const std::string code = typeToLocale(language);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFilePrefix + code);
    locFontFolder = "fonts/" + code + "/";
    // A language without a code, such as Turkish, has become "en" by now, so it loads the English
    // file here if that exists.
    if (language != Game::English && !path.empty() && files->isFileExist(path)) {
        // Keys the new file lacks keep the text of the language before.
        readFile(path, locStrings);
        return;
    }
    // English itself and a language whose file is missing end here: the whole table is replaced
    // and the font folder set above is put back, while currentLanguage keeps the requested value.
    locStrings = enStrings;
    locFontFolder = enFontFolder;
}

std::string localized::typeToLocale(Game::Language language) const {
    auto it = languageCodes.find(language);
    return it == languageCodes.end() ? "en" : it->second;
}

std::string localized::getFontFolderForLanguage(Game::Language language) const {
    return "fonts/" + typeToLocale(language) + "/";
}

std::string localized::getLocString(const char* key) const {
    auto it = locStrings.find(key);
    return it == locStrings.end() ? kUnknownKey : it->second;
}

std::string localized::getLocStringF(const char* key, ...) const {
    va_list args;
    va_start(args, key);
    std::string text = formatKey(locStrings, key, args);
    va_end(args);
    return text;
}

// The text found is a pointer into enStrings, so it is good only while this instance lives; copy
// it to keep it longer.
const char* localized::getEnString(const char* key) const {
    auto it = enStrings.find(key);
    return it == enStrings.end() ? kUnknownKey : it->second.c_str();
}

std::string localized::getEnStringF(const char* key, ...) const {
    va_list args;
    va_start(args, key);
    std::string text = formatKey(enStrings, key, args);
    va_end(args);
    return text;
}

}  // namespace vx

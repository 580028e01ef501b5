#pragma once
// The localization service: text keys to the current language's text, locale
// codes and font folders. Keys are the English sentences themselves.
#include <cstdarg>
#include <map>
#include <memory>
#include <string>

#include "engine/Types.h"
#include "services/Language.h"

namespace engine {
class Label;
}

namespace vx {

class localized {
public:
    // The single instance; created and initialised on first call.
    static std::shared_ptr<localized> shared();
    // Drops the shared instance; the next shared() builds a fresh one (tests, shutdown).
    static void releaseShared();

    void setLocalization(Game::Language language);

    // The locale code, or "en" for a language without one.
    std::string typeToLocale(Game::Language language) const;
    std::string getFontFolderForLanguage(Game::Language language) const;

    // The current language's text, or "unknown key".
    std::string getLocString(const char* key) const;
    std::string getLocStringF(const char* key, ...) const;
    // The English text, or the literal "unknown key".
    const char* getEnString(const char* key) const;
    std::string getEnStringF(const char* key, ...) const;

    // Sizes of bitmap-font labels of the English text, for fitting translations.
    engine::Size getEnLabelSize(const char* fontFile, const char* key);
    engine::Size getEnLabelSizeF(const char* fontFile, const char* key, ...);
    void scaleLabelToFitEng(engine::Label* label, const char* fontFile, const char* key);
    void scaleLabelToFitEng(engine::Label* label, const char* fontFile);
    void scaleLabelToFitEngF(engine::Label* label, const char* fontFile, const char* key, ...);

    Game::Language getCurrentLanguage() const { return currentLanguage; }
    const std::string& getLocFontFolder() const { return locFontFolder; }
    const std::string& getEnFontFolder() const { return enFontFolder; }

    localized() = default;
    localized(const localized&) = delete;
    localized& operator=(const localized&) = delete;

private:
    void init();
    // Adds the string file at `fullPath` to `table`.
    static void readFile(const std::string& fullPath, std::map<std::string, std::string>& table);
    engine::Size englishLabelSize(const char* fontFile, const std::string& text);
    // The text of `key` in `table` formatted with `args`; "unknown key" when there is none.
    static std::string formatKey(const std::map<std::string, std::string>& table, const char* key, va_list args);

    std::map<Game::Language, std::string> languageCodes;
    std::map<std::string, std::string> enStrings;
    std::map<std::string, std::string> locStrings;
    std::string enFontFolder;
    std::string locFontFolder;
    Game::Language currentLanguage = Game::English;
};

}  // namespace vx

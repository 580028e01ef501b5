#pragma once
// Registry of the textures the code names symbolically, with the part of the
// image to show, and of the system font files. A file missing at registration
// is replaced by a visible error image.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Types.h"
#include "services/Language.h"

namespace engine {
class Sprite;
}

namespace Game {

struct TextureInfo {
    TextureInfo() = default;
    TextureInfo(std::string fileName, const engine::Rect& rect) : fileName(std::move(fileName)), rect(rect) {}

    std::string fileName;
    engine::Rect rect;  // in texture pixels; zero stands for the whole image until first use
};

enum TextureNames : int {
    WhitePixel = 0,
    ErrorTexture = 1,
    LoadingTop = 2,
    LoadingBackground = 3,
    SplashImage = 8,
    ReviewFacebookNormal = 9,
    ReviewFacebookPressed = 10,
    ReviewGooglePlusNormal = 13,
    ReviewGooglePlusPressed = 14,
    ReviewRateNormal = 15,
    ReviewRatePressed = 16,
    ReviewShareNormal = 17,
    ReviewSharePressed = 18,
    ReviewTwitterNormal = 19,
    ReviewTwitterPressed = 20,
    ReviewWebsiteNormal = 21,
    ReviewWebsitePressed = 22,
    ReviewSuggestNormal = 23,
    ReviewSuggestPressed = 24,
    ReviewLine = 25,
    ProgressBarRed = 26,
    ProgressBarGreen = 27,
    ProgressBarTrain = 28,
    IconCloseNormal = 29,
    IconClosePressed = 30,
    IconHomeNormal = 31,
    IconHomePressed = 32,
    MoreAppsIcon1 = 33,
    MoreAppsIcon2 = 34,
    MoreAppsIcon3 = 35,
    MoreAppsIcon4 = 36,
    MoreAppsBackground1 = 37,
    MoreAppsBackground2 = 38,
    MoreAppsBackground3 = 39,
    MoreAppsBackground4 = 40,
    MoreAppsBackground = 41,
    LanguageFlagAr = 49,
    LanguageFlagDe = 50,
    LanguageFlagEn = 51,
    LanguageFlagEs = 52,
    LanguageFlagFr = 53,
    LanguageFlagHi = 54,
    LanguageFlagJa = 55,
    LanguageFlagKo = 56,
    LanguageFlagNl = 57,
    LanguageFlagPt = 58,
    LanguageFlagRu = 59,
    LanguageFlagTh = 60,
    LanguageFlagZh = 61,
    LanguageUnselected = 62,
    LanguageSelected = 63,
    LanguageButtonNormal = 64,
    LanguageButtonPressed = 65,
    LanguageStripNormal = 66,
    LanguageStripPressed = 67,
    LanguageLine = 68,
    MessagePanel = 69,
    ReviewPanel = 70,
};

// The system registers no per-language textures.
enum LocTextureNames : int {};

enum SystemFontNames : int {
    MainFont = 0,
    SecondFont = 1,
};

class TextureManager {
public:
    static std::shared_ptr<TextureManager> shared();
    static void releaseShared();

    void addTextureInfo(TextureNames name, const std::string& fileName, const engine::Rect& rect);
    void addTextureInfo(TextureNames name, const std::string& fileName);
    // Loads the texture and measures a zero rectangle on first use; unknown names give the error entry.
    TextureInfo getTextureInfo(TextureNames name);
    std::string getTextureFileName(TextureNames name);
    engine::Rect getRect(TextureNames name);
    engine::Sprite* createSprite(TextureNames name);
    void preloadTextures();

    void addLocTextureInfo(LocTextureNames name, const std::string& prefix, const std::string& middle,
                           const std::string& suffix, bool localeAfterMiddle, const engine::Rect& rect);
    void addLocTextureInfo(LocTextureNames name, const std::string& prefix, const std::string& middle,
                           const std::string& suffix, bool localeAfterMiddle);
    TextureInfo getLocTextureInfo(LocTextureNames name, Language language);
    std::string getLocTextureFileName(LocTextureNames name, Language language);
    engine::Rect getLocRect(LocTextureNames name, Language language);
    TextureInfo getLocTextureInfo(LocTextureNames name);
    std::string getLocTextureFileName(LocTextureNames name);
    engine::Rect getLocRect(LocTextureNames name);
    engine::Sprite* createLocSprite(LocTextureNames name, Language language);
    engine::Sprite* createLocSprite(LocTextureNames name);
    void preloadLocTextures();

    // An unregistered value is a programming error (std::out_of_range).
    std::string getSystemFontName(SystemFontNames name);

    TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

private:
    // The entry to store for `fileName`: itself, or the error image when the file is missing.
    static TextureInfo checked(const std::string& fileName, const engine::Rect& rect);
    // Loads the entry's texture and measures a zero rectangle in place.
    static TextureInfo load(TextureInfo& info);
    // The substitute of unregistered names: the error image, measured.
    TextureInfo errorInfo();

    std::map<TextureNames, TextureInfo> textures;
    std::map<std::pair<Language, LocTextureNames>, TextureInfo> locTextures;
    std::map<SystemFontNames, std::string> systemFonts;
};

}  // namespace Game

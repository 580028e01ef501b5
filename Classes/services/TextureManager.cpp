/*
 * Maps texture names, plain or per language, to a file and a rectangle, and builds sprites from
 * them. Registration only checks that the file exists and substitutes the error picture if it does
 * not; the image itself is read on the first request, when load() also measures entries that have
 * no rectangle. File name, rectangle, sprite and preload calls all pass through that same lookup,
 * so each of them can trigger loading. Unknown names resolve to the error entry instead of
 * failing.
 */
#include "services/TextureManager.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"

namespace Game {
namespace {

const char* const kErrorFile = "textures/misc/error.png";
// Not the zero rectangle, so load() takes it as given and does not measure the picture.
const engine::Rect kErrorRect(0, 0, 64, 64);

// Hands out the slot itself, which shared() fills and releaseShared() empties; it is created on
// first use.
std::shared_ptr<TextureManager>& sharedTextures() {
    static std::shared_ptr<TextureManager> instance;
    return instance;
}

// One row of the table the constructor registers. If a name appeared twice, the later row would
// win, because registration assigns into a map.
struct Registration {
    TextureNames name;
    const char* file;
};

// Registered in this order; a missing file is logged in this order too.
const Registration kTextures[] = {
    {WhitePixel, "textures/misc/white_pixel.png"},
    {ErrorTexture, "textures/misc/error.png"},
    {LoadingBackground, "textures/misc/loading_bg.png"},
    {LoadingTop, "textures/misc/loading_top.png"},
    {SplashImage, "textures/splash/splash.jpg"},
    {ProgressBarRed, "textures/download_progress_bar/red.jpg"},
    {ProgressBarGreen, "textures/download_progress_bar/green.jpg"},
    {ProgressBarTrain, "textures/download_progress_bar/train.png"},
    {ReviewFacebookNormal, "textures/request_review/facebook_normal.png"},
    {ReviewFacebookPressed, "textures/request_review/facebook_pressed.png"},
    {ReviewGooglePlusNormal, "textures/request_review/google+_normal.png"},
    {ReviewGooglePlusPressed, "textures/request_review/google+_pressed.png"},
    {ReviewRateNormal, "textures/request_review/rate_normal.png"},
    {ReviewRatePressed, "textures/request_review/rate_pressed.png"},
    {ReviewShareNormal, "textures/request_review/share_normal.png"},
    {ReviewSharePressed, "textures/request_review/share_pressed.png"},
    {ReviewTwitterNormal, "textures/request_review/twitter_normal.png"},
    {ReviewTwitterPressed, "textures/request_review/twitter_pressed.png"},
    {ReviewWebsiteNormal, "textures/request_review/website_normal.png"},
    {ReviewWebsitePressed, "textures/request_review/website_pressed.png"},
    {ReviewSuggestNormal, "textures/request_review/suggest_normal.png"},
    {ReviewSuggestPressed, "textures/request_review/suggest_pressed.png"},
    {ReviewLine, "textures/request_review/line.png"},
    {IconCloseNormal, "textures/icons/close_normal.png"},
    {IconClosePressed, "textures/icons/close_pressed.png"},
    {IconHomeNormal, "textures/icons/home_normal.png"},
    {IconHomePressed, "textures/icons/home_pressed.png"},
    {MoreAppsIcon1, "textures/more_apps/app_icon1.png"},
    {MoreAppsIcon2, "textures/more_apps/app_icon2.png"},
    {MoreAppsIcon3, "textures/more_apps/app_icon3.png"},
    {MoreAppsIcon4, "textures/more_apps/app_icon4.png"},
    {MoreAppsBackground1, "textures/more_apps/bg1.png"},
    {MoreAppsBackground2, "textures/more_apps/bg2.png"},
    {MoreAppsBackground3, "textures/more_apps/bg3.png"},
    {MoreAppsBackground4, "textures/more_apps/bg4.png"},
    {MoreAppsBackground, "textures/more_apps/bg.png"},
    {LanguageFlagAr, "textures/languages_screen/language_ar.png"},
    {LanguageFlagDe, "textures/languages_screen/language_de.png"},
    {LanguageFlagEn, "textures/languages_screen/language_en.png"},
    {LanguageFlagEs, "textures/languages_screen/language_es.png"},
    {LanguageFlagFr, "textures/languages_screen/language_fr.png"},
    {LanguageFlagHi, "textures/languages_screen/language_hi.png"},
    {LanguageFlagJa, "textures/languages_screen/language_ja.png"},
    {LanguageFlagKo, "textures/languages_screen/language_ko.png"},
    {LanguageFlagNl, "textures/languages_screen/language_nl.png"},
    {LanguageFlagPt, "textures/languages_screen/language_pt.png"},
    {LanguageFlagRu, "textures/languages_screen/language_ru.png"},
    {LanguageFlagTh, "textures/languages_screen/language_th.png"},
    {LanguageFlagZh, "textures/languages_screen/language_zh.png"},
    {LanguageSelected, "textures/languages_screen/selected.png"},
    {LanguageUnselected, "textures/languages_screen/unselect.png"},
    {LanguageButtonNormal, "textures/languages_screen/language_normal.png"},
    {LanguageButtonPressed, "textures/languages_screen/language_pressed.png"},
    {LanguageStripNormal, "textures/languages_screen/strip_normal.png"},
    {LanguageStripPressed, "textures/languages_screen/strip_pressed.png"},
    {LanguageLine, "textures/languages_screen/line.png"},
    {MessagePanel, "textures/misc/message_panel.png"},
    {ReviewPanel, "textures/request_review/panel.png"},
};

// Needs an info that has been through load(), since an unmeasured zero rectangle would crop the
// sprite to nothing. A null from create is passed on, so callers have to expect it.
engine::Sprite* spriteOf(const TextureInfo& info) {
    engine::Sprite* sprite = engine::Sprite::create(info.fileName);
    if (sprite) sprite->setTextureRect(info.rect);
    return sprite;
}

}  // namespace

std::shared_ptr<TextureManager> TextureManager::shared() {
    std::shared_ptr<TextureManager>& instance = sharedTextures();
    if (!instance) instance = std::make_shared<TextureManager>();
    return instance;
}

// Measured rectangles and textures registered after construction go with the instance; the next
// shared() starts again from the built-in table. A caller still holding the pointer keeps the old
// one alive.
void TextureManager::releaseShared() {
    sharedTextures().reset();
}

// Checks every file of the table but reads no image, so the cost of decoding is put off until a
// texture is requested or preloaded.
TextureManager::TextureManager() {
    for (const Registration& entry : kTextures) addTextureInfo(entry.name, entry.file);
    systemFonts[MainFont] = "arial.ttf";
    systemFonts[SecondFont] = "arial.ttf";
}

// The requested rectangle is dropped along with a missing file, because it describes a region of a
// different picture.
TextureInfo TextureManager::checked(const std::string& fileName, const engine::Rect& rect) {
    if (engine::FileUtils::getInstance()->isFileExist(fileName)) return TextureInfo(fileName, rect);
    engine::log("TextureManager: file %s not found. Replacing with error.png", fileName.c_str());
    return TextureInfo(kErrorFile, kErrorRect);
}

// Registering a name again replaces the whole entry, including a rectangle measured earlier.
void TextureManager::addTextureInfo(TextureNames name, const std::string& fileName, const engine::Rect& rect) {
    textures[name] = checked(fileName, rect);
}

// The zero rectangle means "the whole image": load() replaces it with the real size on first use.
void TextureManager::addTextureInfo(TextureNames name, const std::string& fileName) {
    addTextureInfo(name, fileName, engine::Rect::ZERO);
}

// Takes the map entry by reference so that the measurement lasts, and returns a copy the caller
// may change freely. An entry registered with the zero rectangle for a 200 by 100 image becomes
// (0, 0, 200, 100) on the first call; the next call finds it filled in and skips the measuring. An
// explicit rectangle is never altered.
TextureInfo TextureManager::load(TextureInfo& info) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(info.fileName);
    // The measured rectangle is kept; a texture that failed to load stays unmeasured.
    if (texture && info.rect == engine::Rect::ZERO) {
        info.rect = engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                 static_cast<float>(texture->getPixelsHigh()));
    }
    return info;
}

// Uses find so that asking for an unknown name does not leave a blank entry behind.
TextureInfo TextureManager::getTextureInfo(TextureNames name) {
    auto it = textures.find(name);
    if (it == textures.end()) return errorInfo();
    return load(it->second);
}

TextureInfo TextureManager::errorInfo() {
    // Measured here too: a copy of the unmeasured entry would show nothing.
    TextureInfo& entry = textures[ErrorTexture];
    // operator[] above creates a blank entry if none was registered, and the empty file name
    // reveals that. The constructor normally registers one with the zero rectangle, which load()
    // then measures at the picture's real size.
    if (entry.fileName.empty()) entry = TextureInfo(kErrorFile, kErrorRect);
    return load(entry);
}

// Also loads the image, even though only the name is returned.
std::string TextureManager::getTextureFileName(TextureNames name) {
    return getTextureInfo(name).fileName;
}

// Has to load the image first, because the size of an entry registered without a rectangle is
// unknown until then.
engine::Rect TextureManager::getRect(TextureNames name) {
    return getTextureInfo(name).rect;
}

engine::Sprite* TextureManager::createSprite(TextureNames name) {
    return spriteOf(getTextureInfo(name));
}

// The returned copies are dropped; what counts is that the images are requested from the cache and
// the rectangles measured. The names come from the map itself, so the lookup always succeeds and
// adds nothing during the loop.
void TextureManager::preloadTextures() {
    for (auto& entry : textures) getTextureInfo(entry.first);
}

// Registers the name once per supported language. With prefix "p/", middle "m", suffix ".png" and
// locale "xx", the file is "p/mxx.png" when localeAfterMiddle is set and "p/xxm.png" otherwise.
// Each file is checked separately, so one missing translation shows the error picture for that
// language alone. The same rectangle applies to all languages.
void TextureManager::addLocTextureInfo(LocTextureNames name, const std::string& prefix, const std::string& middle,
                                       const std::string& suffix, bool localeAfterMiddle, const engine::Rect& rect) {
    std::shared_ptr<vx::localized> loc = vx::localized::shared();
    for (Language language : SettingsManager::getSupportedLanguages()) {
        const std::string locale = loc->typeToLocale(language);
        const std::string file =
            localeAfterMiddle ? prefix + middle + locale + suffix : prefix + locale + middle + suffix;
        locTextures[{language, name}] = checked(file, rect);
    }
}

// Leaves each language's picture to be measured by itself, which suits translations of different
// sizes.
void TextureManager::addLocTextureInfo(LocTextureNames name, const std::string& prefix, const std::string& middle,
                                       const std::string& suffix, bool localeAfterMiddle) {
    addLocTextureInfo(name, prefix, middle, suffix, localeAfterMiddle, engine::Rect::ZERO);
}

// An unregistered pair of language and name yields the plain error entry, which lives in the other
// map.
TextureInfo TextureManager::getLocTextureInfo(LocTextureNames name, Language language) {
    auto it = locTextures.find({language, name});
    if (it == locTextures.end()) return errorInfo();
    return load(it->second);
}

std::string TextureManager::getLocTextureFileName(LocTextureNames name, Language language) {
    return getLocTextureInfo(name, language).fileName;
}

engine::Rect TextureManager::getLocRect(LocTextureNames name, Language language) {
    return getLocTextureInfo(name, language).rect;
}

// Reads the current language at the moment of the call. An info or sprite obtained earlier does
// not follow a language change and has to be requested again.
TextureInfo TextureManager::getLocTextureInfo(LocTextureNames name) {
    return getLocTextureInfo(name, SettingsManager::shared()->getLanguage());
}

std::string TextureManager::getLocTextureFileName(LocTextureNames name) {
    return getLocTextureInfo(name).fileName;
}

engine::Rect TextureManager::getLocRect(LocTextureNames name) {
    return getLocTextureInfo(name).rect;
}

engine::Sprite* TextureManager::createLocSprite(LocTextureNames name, Language language) {
    return spriteOf(getLocTextureInfo(name, language));
}

engine::Sprite* TextureManager::createLocSprite(LocTextureNames name) {
    return createLocSprite(name, SettingsManager::shared()->getLanguage());
}

// Loads the pictures of every registered language, not just the current one. The key holds the
// language first and the name second, hence the swapped arguments.
void TextureManager::preloadLocTextures() {
    for (auto& entry : locTextures) getLocTextureInfo(entry.first.second, entry.first.first);
}

// at() throws std::out_of_range for a name the constructor did not set.
std::string TextureManager::getSystemFontName(SystemFontNames name) {
    return systemFonts.at(name);
}

}  // namespace Game

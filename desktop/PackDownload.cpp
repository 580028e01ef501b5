/*
 * Compares the code with the locale string of each supported language and requests the pack of the
 * first match that is not English.
 */
#include "PackDownload.h"

#include "SceneProbe.h"
#include "engine/Log.h"
#include "services/DownloadManager.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"

namespace host {

namespace {
const char* const kHomeClass = "Game::HomeScene";
}

void PackDownload::beforeFrame() {
    if (done_ || runningScreenClass() != kHomeClass) return;
    // Set before the search, so a code without a match is logged once, not every frame.
    done_ = true;
    for (Game::Language language : Game::SettingsManager::getSupportedLanguages()) {
        if (language != Game::English && vx::localized::shared()->typeToLocale(language) == code_) {
            engine::log("PackDownload: asking for the voice pack of %s", code_.c_str());
            Game::DownloadManager::shared()->downloadSoundPack(language);
            return;
        }
    }
    engine::log("PackDownload: no voice pack for language %s (English ships with the app)", code_.c_str());
}

}  // namespace host

/*
 * Lets go of the shared services one by one, with the localization last because the settings and
 * the voice packs call it; an instance still held elsewhere lives on until released there.
 */
#include "services/Services.h"

#include "services/DownloadManager.h"
#include "services/IdleActionDispatcher.h"
#include "services/Localized.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"

namespace Game {

void releaseServices() {
    DownloadManager::releaseShared();
    TextureManager::releaseShared();
    SoundManager::releaseShared();
    IdleActionDispatcher::releaseShared();
    SettingsManager::releaseShared();
    PlayClock::releaseShared();
    vx::localized::releaseShared();
}

}  // namespace Game

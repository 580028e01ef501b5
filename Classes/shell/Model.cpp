/*
 * Brings the shared services up at launch and lets them go at the end.
 */
#include "shell/Model.h"

#include <cstdlib>
#include <ctime>

#include "services/IdleActionDispatcher.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"

namespace Game {

void Model::init() {
    // Seeded with whole seconds: two launches within one second draw the same sequence.
    srand48(static_cast<long>(std::time(nullptr)));
    SettingsManager::shared()->updateSoundAndMusicVolume();
}

void Model::release() {
    TextureManager::releaseShared();
    SoundManager::releaseShared();
    IdleActionDispatcher::releaseShared();
}

}  // namespace Game

#include "services/PlayClock.h"

#include <algorithm>
#include <limits>

#include "engine/UserDefault.h"
#include "services/SettingsManager.h"

namespace Game {
namespace {

const char* const kPlayedKey = "playTimePlayedSeconds";

std::shared_ptr<PlayClock>& sharedClock() {
    static std::shared_ptr<PlayClock> instance;
    return instance;
}

}  // namespace

PlayClock::PlayClock() {
    const float stored = engine::UserDefault::getInstance()->getFloatForKey(kPlayedKey, 0.f);
    // A damaged value starts a fresh period rather than sending the phone to sleep.
    played = stored >= 0.f ? stored : 0.f;
}

std::shared_ptr<PlayClock> PlayClock::shared() {
    std::shared_ptr<PlayClock>& instance = sharedClock();
    if (!instance) instance = std::make_shared<PlayClock>();
    return instance;
}

void PlayClock::releaseShared() { sharedClock().reset(); }

float PlayClock::limitSeconds() { return float(SettingsManager::shared()->getPlayTimeMinutes()) * 60.f; }

bool PlayClock::isUp() const {
    const float limit = limitSeconds();
    return limit > 0.f && played >= limit;
}

float PlayClock::secondsLeft() const {
    const float limit = limitSeconds();
    if (limit <= 0.f) return std::numeric_limits<float>::max();
    return std::max(0.f, limit - played);
}

void PlayClock::add(float seconds) {
    // Without a limit there is nothing to count: choosing one starts a new period anyway.
    if (seconds <= 0.f || limitSeconds() <= 0.f || isUp()) return;
    played += seconds;
    unsaved += seconds;
    // The moment the time is up is written at once: a restart right after it still sleeps.
    if (unsaved >= kSaveEverySeconds || isUp()) save();
}

void PlayClock::startNewPeriod() {
    played = 0.f;
    save();
}

void PlayClock::save() {
    unsaved = 0.f;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setFloatForKey(kPlayedKey, played);
    store->flush();
}

}  // namespace Game

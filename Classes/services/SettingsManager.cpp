/*
 * Holds the player's settings in memory and mirrors them in the key-value store. The first
 * shared() call loads them, which also counts the launch and applies the language and volume. A
 * setter changes its field, writes the settings through save() and then passes the effect on: a
 * language to the localization and the observers, a volume to the audio engine. Volume steps and
 * play times outside the known choices are refused by the setters and replaced by defaults on
 * loading.
 */
#include "services/SettingsManager.h"

#include <algorithm>
#include <iterator>

#include "engine/AudioEngine.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "services/Localized.h"

namespace Game {
namespace {

// Key names of the store; they are fixed by the installed base.
const char* const kLanguageKey = "frf34345654366";
const char* const kSoundKey = "gdgdfdg444";
const char* const kExtraFlag1Key = "g5576556u8hhas";
const char* const kExtraFlag2Key = "sadads13121";
const char* const kRatedKey = "ffgregg3g34g";
const char* const kFirstLaunchKey = "fdsfffrewferferf";
const char* const kLaunchCountKey = "fsdf4334t4354747y4y";
// The grown-ups' corner.
const char* const kVolumeKey = "soundVolumeStep";
const char* const kPlayTimeKey = "playTimeLimitMinutes";

// Quiet is still heard in a quiet room; loud is the mixer's full level.
const float kVolumeLevels[] = {0.3f, 0.6f, 1.f};

// Minutes, with 0 for no limit; PlayClock turns 10 into 600 seconds.
const std::vector<int> kPlayTimeChoices = {0, 10, 20, 30};

// Only an exact match counts: 15 is refused although it lies between two choices.
bool isPlayTimeChoice(int minutes) {
    return std::find(kPlayTimeChoices.begin(), kPlayTimeChoices.end(), minutes) != kPlayTimeChoices.end();
}

// The upper bound follows the table, now steps 0 to 2, so a passing step is a valid index into it.
bool isVolumeStep(int step) { return step >= 0 && step < int(std::size(kVolumeLevels)); }

std::shared_ptr<SettingsManager>& sharedSettings() {
    static std::shared_ptr<SettingsManager> instance;
    return instance;
}

}  // namespace

// The pointer is stored before load() runs, so a call to shared() from within loading gets this
// object instead of building another.
std::shared_ptr<SettingsManager> SettingsManager::shared() {
    std::shared_ptr<SettingsManager>& instance = sharedSettings();
    if (!instance) {
        instance = std::make_shared<SettingsManager>();
        instance->load();
    }
    return instance;
}

// May return null; it avoids a load, which would count a launch.
std::shared_ptr<SettingsManager> SettingsManager::sharedIfCreated() {
    return sharedSettings();
}

// Writes nothing. The next shared() loads again and so adds one to the launch count.
void SettingsManager::releaseShared() {
    sharedSettings().reset();
}

void SettingsManager::load() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A missing key means a first launch.
    firstLaunch = store->getBoolForKey(kFirstLaunchKey, true);
    if (firstLaunch) {
        store->setBoolForKey(kFirstLaunchKey, false);
        // The localization service took the device language when it was created.
        language = vx::localized::shared()->getCurrentLanguage();
        // A device set to Italian, for example, maps to a language outside the supported list, so
        // both the setting and the localization go to English.
        if (!isLanguageSupported(language)) {
            language = English;
            vx::localized::shared()->setLocalization(English);
        }
        // Stored now, since later launches take the other branch and read the language from here.
        store->setIntegerForKey(kLanguageKey, language);
        store->flush();
    } else {
        // A stored language is applied as it is; the localization falls back by itself.
        language = static_cast<Language>(store->getIntegerForKey(kLanguageKey, English));
        vx::localized::shared()->setLocalization(language);
    }
    soundEnabled = store->getBoolForKey(kSoundKey, true);
    extraFlag1 = store->getBoolForKey(kExtraFlag1Key, false);
    rated = store->getBoolForKey(kRatedKey, false);
    extraFlag2 = store->getBoolForKey(kExtraFlag2Key, true);
    // A value this build does not know (written by hand, or by another build) keeps the default.
    const int step = store->getIntegerForKey(kVolumeKey, int(SoundVolume::Medium));
    // A stored step of 7 becomes Medium; likewise 15 minutes below becomes 0, no limit.
    volume = isVolumeStep(step) ? SoundVolume(step) : SoundVolume::Medium;
    const int minutes = store->getIntegerForKey(kPlayTimeKey, 0);
    playTimeMinutes = isPlayTimeChoice(minutes) ? minutes : 0;

    // The field holds the launches before this one: 0 on the first, while the store already gets
    // 1.
    launchCount = store->getIntegerForKey(kLaunchCountKey, 0);
    store->setIntegerForKey(kLaunchCountKey, launchCount + 1);
    store->flush();
    // Comes after the volume is read, as it passes that field to the audio engine.
    updateSoundAndMusicVolume();
}

// Leaves out the first-launch flag and the launch count, which load() alone writes here.
void SettingsManager::save() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kLanguageKey, language);
    store->setBoolForKey(kSoundKey, soundEnabled);
    store->setBoolForKey(kExtraFlag1Key, extraFlag1);
    store->setBoolForKey(kExtraFlag2Key, extraFlag2);
    store->setBoolForKey(kRatedKey, rated);
    store->setIntegerForKey(kVolumeKey, int(volume));
    store->setIntegerForKey(kPlayTimeKey, playTimeMinutes);
    store->flush();
}

// The localization switches before the observers are called, because a label such as LocLabel
// translates itself in that call. The loop walks the live map, so an observer must not remove
// itself from inside onLanguageChanged().
void SettingsManager::setLanguage(Language newLanguage) {
    language = newLanguage;
    save();
    vx::localized::shared()->setLocalization(language);
    for (auto& entry : observers) entry.second->onLanguageChanged(language);
}

// Only stores the choice; the mixer levels follow the volume step alone.
void SettingsManager::setSoundEnabled(bool enabled) {
    soundEnabled = enabled;
    save();
}

void SettingsManager::setVolume(SoundVolume step) {
    // An enum can carry any integer through a cast, so the step is checked before it is kept.
    if (!isVolumeStep(int(step))) {
        engine::log("SettingsManager: volume step %d unknown; kept", int(step));
        return;
    }
    volume = step;
    save();
    updateSoundAndMusicVolume();
}

// PlayClock reads the limit afresh at each check but keeps its count: with 700 seconds played,
// going from 20 to 10 minutes means the time is up at once, unless startNewPeriod() is called.
void SettingsManager::setPlayTimeMinutes(int minutes) {
    if (!isPlayTimeChoice(minutes)) {
        engine::log("SettingsManager: play time of %d minutes is not offered; kept", minutes);
        return;
    }
    playTimeMinutes = minutes;
    save();
}

const std::vector<int>& SettingsManager::playTimeChoices() { return kPlayTimeChoices; }

// An unknown step gets the Medium level, so the table is never indexed out of range.
float SettingsManager::volumeLevel(SoundVolume step) {
    return isVolumeStep(int(step)) ? kVolumeLevels[int(step)] : kVolumeLevels[int(SoundVolume::Medium)];
}

void SettingsManager::setRated() {
    rated = true;
    save();
}

void SettingsManager::updateSoundAndMusicVolume() {
    const float level = volumeLevel(volume);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setEffectsVolume(level);
    audio->setBackgroundMusicVolume(level);
}

// Adding the same observer again changes nothing. The pointer is not owned, so the observer must
// be removed before it is destroyed.
void SettingsManager::addObserver(SettingsManagerObserver* observer) {
    observers[observer] = observer;
}

void SettingsManager::removeObserver(SettingsManagerObserver* observer) {
    observers.erase(observer);
}

// DownloadManager also creates an asset manager for each entry but English, so a language added
// here needs a voice-pack manifest as well.
std::vector<Language> SettingsManager::getSupportedLanguages() {
    return {English, Spanish, French,   Hindi, Portuguese, Russian,    Chinese,
            Japanese, German, Dutch,    Arabic, Thai,      Indonesian, ChineseTraditional};
}

bool SettingsManager::isLanguageSupported(Language language) {
    const std::vector<Language> supported = getSupportedLanguages();
    return std::find(supported.begin(), supported.end(), language) != supported.end();
}

}  // namespace Game

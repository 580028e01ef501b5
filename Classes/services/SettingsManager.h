#pragma once
// The values that survive a restart (language, sound switch, rated mark,
// first-launch mark, launch counter), kept in the engine's key-value store.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "services/Language.h"

namespace Game {

class SettingsManagerObserver {
public:
    virtual ~SettingsManagerObserver() = default;
    virtual void onLanguageChanged(Language) {}
};

class SettingsManager {
public:
    // The single instance; the first call loads the stored settings.
    static std::shared_ptr<SettingsManager> shared();
    // The game never drops the settings; tests do, to simulate the next launch.
    static void releaseShared();
    // The instance if one exists, without creating it (for unregistering at teardown).
    static std::shared_ptr<SettingsManager> sharedIfCreated();

    Language getLanguage() const { return language; }
    bool isSoundEnabled() const { return soundEnabled; }
    int32_t getLaunchCount() const { return launchCount; }
    bool isFirstLaunch() const { return firstLaunch; }
    bool isRated() const { return rated; }

    // Saves, reloads the texts and notifies every observer, even for the current language.
    void setLanguage(Language language);
    // Sets the sound switch and saves it.
    void setSoundEnabled(bool enabled);
    void save();
    void setRated();
    // Kept for the start-up sequence; the sound switch is consulted at every play instead.
    void updateSoundAndMusicVolume();

    void addObserver(SettingsManagerObserver* observer);
    void removeObserver(SettingsManagerObserver* observer);

    static std::vector<Language> getSupportedLanguages();
    static bool isLanguageSupported(Language language);

    SettingsManager() = default;
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

private:
    void load();

    std::map<SettingsManagerObserver*, SettingsManagerObserver*> observers;
    bool firstLaunch = true;
    Language language = English;
    bool soundEnabled = true;
    bool rated = false;
    int32_t launchCount = 0;
    bool extraFlag1 = false;
    bool extraFlag2 = true;
};

}  // namespace Game

#pragma once
// The values that survive a restart (language, sound switch, volume, play-time
// limit, rated mark, first-launch mark, launch counter), kept in the engine's
// key-value store.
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

// The game's own volume, a few gentle steps; it reaches effects and tracks through the mixer.
enum class SoundVolume : int { Quiet = 0, Medium = 1, Loud = 2 };

class SettingsManager {
public:
    // The play-time limits a grown-up may choose, in minutes; 0 is no limit.
    static const std::vector<int>& playTimeChoices();
    // The mixer's volume (0..1) of a step.
    static float volumeLevel(SoundVolume volume);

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
    SoundVolume getVolume() const { return volume; }
    // Minutes of play before the phone falls asleep; 0 when play is not limited.
    int getPlayTimeMinutes() const { return playTimeMinutes; }

    // Saves, reloads the texts and notifies every observer, even for the current language.
    void setLanguage(Language language);
    // Sets the sound switch and saves it (the sound manager's setSoundEnabled also stops what plays).
    void setSoundEnabled(bool enabled);
    // Saves the step and hands its level to the mixer.
    void setVolume(SoundVolume step);
    // Saves a limit of playTimeChoices(); any other value is refused with a log line.
    void setPlayTimeMinutes(int minutes);
    void save();
    void setRated();
    // Hands the volume step to the mixer (effects and track); the sound switch is consulted at
    // every play instead.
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
    SoundVolume volume = SoundVolume::Medium;
    int playTimeMinutes = 0;
};

}  // namespace Game

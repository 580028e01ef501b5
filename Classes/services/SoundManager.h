#pragma once
// The game's front of the audio engine: effects and tracks by name under
// "sound/", gated by the sound switch, timed effect sequences, and registries
// of symbolic effect names with per-language and voice-pack path rules.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "services/Language.h"

namespace engine {
class Action;
class Node;
}

namespace Game {

// The system registers no members in these; they are keys for the registries.
enum EffectNames : int {};
enum LocEffectNames : int {};
enum PackEffectNames : int {};
enum MusicTrackNames : int {};

class SoundManager {
public:
    // What a play call returns when the sound switch is off.
    static constexpr unsigned kNoEffect = static_cast<unsigned>(-1);
    // The custom event sent when the sound switch changes; its user data points to the new bool.
    static constexpr const char* kSoundSwitchedEvent = "SoundManager.soundSwitched";

    static std::shared_ptr<SoundManager> shared();
    static void releaseShared();

    unsigned playEffect(std::string path, bool loop);
    // Plays "sound/" + name + ".mp3", or the current language's own recording of it when that
    // language's voice pack is installed and holds one (the packs hold only spoken lines).
    unsigned playEffectByName(const std::string& name, bool loop);
    std::string pathForName(const std::string& name);
    unsigned playRandomEffectByName(std::vector<std::string> names, bool loop);
    void playTrackByName(const std::string& name, bool loop);
    void resumeTrack();

    // Plays up to five effect files (paths under "sound/", not names) on the node's
    // action queue, each `delayN` seconds after the one before.
    void playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2);
    void playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                      float delay2, const std::string& path3);
    void playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                      float delay2, const std::string& path3, float delay3, const std::string& path4);
    void playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                      float delay2, const std::string& path3, float delay3, const std::string& path4, float delay4,
                      const std::string& path5);

    // The grown-ups' sound switch: saved; turned off, it also stops every effect, sequence and
    // track already playing (what starts later obeys it as always). The screens hear of it
    // (kSoundSwitchedEvent), so their loops come back when it is turned on again.
    void setSoundEnabled(bool enabled);

    void stopEffect(unsigned id);
    // Also cancels every sequence still running.
    void stopAllEffects();
    void stopTrack();
    void pauseAll();
    void resumeAll();
    void onGamePaused() { pauseAll(); }
    void onGameResumed() { resumeAll(); }
    void setEffectsVolume(float volume);
    void setMusicVolume(float volume);
    void unloadAllEffects();

    void onMinigameSceneStart() { ++minigameDepth; }
    void onMinigameSceneEnd() { --minigameDepth; }
    bool isNotAffectedByPronounceWordsSettings(std::string name);

    void addEffect(EffectNames name, std::string path);
    void addMusicTrack(MusicTrackNames name, std::string path);
    void addLocEffect(LocEffectNames name, std::string prefix, std::string base);
    void addPackEffect(PackEffectNames name, std::string folder, std::string base);
    // Unregistered names fall back to the entry of EffectNames 0, which must exist.
    std::string getEffectFileName(EffectNames name);
    std::string getTrackFileName(MusicTrackNames name);
    std::string getLocEffectFileName(LocEffectNames name);
    std::string getPackEffectFileName(PackEffectNames name);
    unsigned playEffect(EffectNames name, bool loop);
    unsigned playLocEffect(LocEffectNames name, bool loop);
    unsigned playPackEffect(PackEffectNames name, bool loop);
    // Plays the registered track whatever the sound switch says.
    void playTrack(MusicTrackNames name, bool loop);
    bool isLastTrackPlayed(MusicTrackNames name);
    std::string getPackEffectFullPath(const std::string& folder, const std::string& base, Language language);
    std::string getPackEffectFullPath(const std::string& folder, const std::string& base);
    unsigned playPackEffect(const std::string& folder, const std::string& base, bool loop);

    const std::string& getCurrentTrackName() const { return currentTrackName; }

    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    static bool soundEnabled();
    std::string existingOrError(const std::string& path) const;
    const std::string& fallback() const;

    std::string currentTrackName;
    std::map<EffectNames, std::string> effects;
    std::map<std::pair<Language, LocEffectNames>, std::string> locEffects;
    std::map<std::pair<Language, PackEffectNames>, std::string> packEffects;
    std::map<MusicTrackNames, std::string> tracks;
    bool musicStopped = false;
    std::string lastTrackFile;
    std::vector<engine::RefPtr<engine::Action>> sequenceActions;
    int minigameDepth = 0;
};

}  // namespace Game

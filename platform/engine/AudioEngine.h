#pragma once
// The audio front: effects by path with ids, and one background track.
// Paths resolve through FileUtils; the device work is done by an
// AudioBackend (silent until one is set).
#include <map>
#include <string>

#include "engine/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    static constexpr std::size_t kDefaultDecodedEffectBudget = std::size_t(8) << 20;

    static AudioEngine* getInstance();

    // Not owned; must outlive its use here. nullptr restores the silent backend.
    void setBackend(AudioBackend* backend);
    AudioBackend* getBackend() const { return backend_; }

    // Returns a new id on every call, also when the file is missing or cannot be played (one log line);
    // ids are never reused within a run and are never 0 or all ones.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    bool isEffectPlaying(unsigned id) const;
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // 0..1, clamped.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    // Passed to the backend, now and to every later one.
    void setDecodedEffectBudget(std::size_t bytes);

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

private:
    AudioEngine();
    // "" (and one log line) when the file cannot be found.
    std::string resolve(const std::string& path) const;
    void forgetFinishedEffects();

    AudioBackend* backend_;
    std::map<unsigned, std::string> liveEffects_;  // id -> full path, for the event log
    std::string musicPath_;
    float effectsVolume_ = 1.f;
    float musicVolume_ = 1.f;
    std::size_t decodedBudget_ = kDefaultDecodedEffectBudget;
};

}  // namespace engine

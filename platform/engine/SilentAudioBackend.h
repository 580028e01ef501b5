/*
 * Implements the audio interface with empty methods and fixed answers, keeping no state, so
 * callers can make the same calls whether or not there is sound.
 */
#pragma once
// The audio backend used when no device is set: plays nothing, accepts everything.
#include "engine/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // Reports success, so the caller does not take silence for a failed start, though
    // isEffectPlaying() still answers false afterwards.
    bool playEffect(unsigned, const std::string&, bool, float, float, float) override { return true; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    bool isEffectPlaying(unsigned) override { return false; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
    bool playMusic(const std::string&, bool) override { return true; }
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() override { return false; }
    void setMusicVolume(float) override {}
};

}  // namespace engine

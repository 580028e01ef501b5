#pragma once
// What the audio front (AudioEngine) asks of a sound device. Paths are full
// paths already resolved through the file utilities. Backends: SDL2_mixer in
// the host, RecordingAudioBackend in tests, and a silent default.
#include <cstddef>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts an effect under the id chosen by the front (ids are never reused within a run).
    // Returns false when the file cannot be played.
    virtual bool playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // True while the effect is audible or paused.
    virtual bool isEffectPlaying(unsigned id) = 0;
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& fullPath) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    // Bytes of decoded effects kept for playing again; the least recently played go past it, the
    // playing ones never. Backends that keep nothing decoded ignore it.
    virtual void setDecodedEffectBudget(std::size_t /*bytes*/) {}

    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine

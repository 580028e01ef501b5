#pragma once
// The sound device of the host: SDL2_mixer with decoded effects cached by path
// (within a byte budget, least recently played out first, playing ones kept),
// one mixer channel per playing effect and one music stream. The mixer is a
// process-wide device, so at most one backend is open at a time.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device with at least `channels` mixer channels; null and one log line
    // when there is no device (SDL_AUDIODRIVER=dummy gives one without sound hardware).
    static std::unique_ptr<SdlMixerAudioBackend> open(int channels = 32);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // SDL2_mixer cannot change pitch: effects play at their own pitch.
    bool playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    bool isEffectPlaying(unsigned id) override;
    void preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    void setEffectsVolume(float volume) override;
    void setDecodedEffectBudget(std::size_t bytes) override;

    bool playMusic(const std::string& fullPath, bool loop) override;
    // Stops the track but keeps it decoded: playing the same file again reuses it.
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    // True while the track is heard: a paused track is not playing.
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;

    int channelCount() const { return int(channels_.size()); }
    // Decoded effects held, and their bytes.
    std::size_t decodedEffectCount() const { return chunks_.size(); }
    std::size_t decodedEffectBytes() const { return decodedBytes_; }
    bool isDecoded(const std::string& fullPath) const { return chunks_.count(fullPath) != 0; }

private:
    struct Channel {
        unsigned id = 0;  // 0: free
        float gain = 1.f;
    };
    SdlMixerAudioBackend(int channels);
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        unsigned long long lastUse = 0;
    };
    Mix_Chunk* chunkFor(const std::string& fullPath);
    bool chunkPlaying(const Mix_Chunk* chunk) const;
    // Frees the least recently used chunks that no channel plays until the budget holds; `keep` stays.
    void trimDecoded(const Mix_Chunk* keep);
    void freeChunk(std::unordered_map<std::string, Decoded>::iterator it);
    int freeChannel();
    int channelOf(unsigned id);  // -1 when the id is not (any more) on a channel
    void applyVolume(int channel);

    std::unordered_map<std::string, Decoded> chunks_;
    std::size_t decodedBytes_ = 0;
    std::size_t decodedBudget_ = AudioEngine::kDefaultDecodedEffectBudget;
    unsigned long long useClock_ = 0;
    std::vector<Channel> channels_;
    std::unordered_map<unsigned, int> channelById_;
    float effectsVolume_ = 1.f;

    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    float musicVolume_ = 1.f;
};

}  // namespace engine

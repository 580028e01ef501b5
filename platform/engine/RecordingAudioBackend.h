#pragma once
// An audio backend for tests: logs every call in order and keeps the state a
// device would have (which effects and which track are playing).
#include <set>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;  // the AudioBackend method name, e.g. "playEffect", "stopMusic"
        unsigned id = 0;
        std::string path;
        bool loop = false;
        float pitch = 1.f, pan = 0.f, gain = 1.f;
        float volume = 0.f;
    };

    bool playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    // An effect plays until stopped or finished with finishEffect(); paused ones count as playing.
    bool isEffectPlaying(unsigned id) override;
    void preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    void setEffectsVolume(float volume) override;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    // True from playMusic until stopMusic; a paused track counts as playing, as with the mixer.
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Calls with the given op, in order.
    std::vector<Call> callsOf(const std::string& op) const;
    void clear() { calls_.clear(); }
    // Paths given to playEffect, in order.
    std::vector<std::string> playedEffects() const;

    // Test controls: let an effect end on its own; make a path fail to play.
    void finishEffect(unsigned id) { playing_.erase(id); }
    void setFailingPath(const std::string& fullPath) { failing_.insert(fullPath); }
    bool isMusicPaused() const { return musicPaused_; }
    const std::string& musicPath() const { return musicPath_; }
    bool effectsPaused() const { return effectsPaused_; }

private:
    Call& record(const std::string& op);
    std::vector<Call> calls_;
    std::set<unsigned> playing_;
    std::set<std::string> failing_;
    bool effectsPaused_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::string musicPath_;
};

}  // namespace engine

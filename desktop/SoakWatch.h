#pragma once
// The checks of a soak run, after every frame: the scene stack no deeper
// than the game goes, no screen busy (or transition stuck) for more than a
// few seconds, no looping sound left playing after the screen that started
// it left, and node, object and memory counts that level off. The looping
// sounds are seen through an audio backend that stands in front of the real one.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {
class Node;
class Scene;
}

namespace host {

class SoakWatch : public engine::AudioBackend {
public:
    // Deepest legitimate stack: home, a screen, the one it opens (ringing or call, a game), and
    // the two interruptions over them (charger, incoming call with its call screen).
    static constexpr std::size_t kMaxDepth = 6;
    static constexpr double kMaxBlocked = 5.0;      // seconds busy with no transition under way
    static constexpr double kLoopGrace = 8.0;       // a looping sound may outlive its screen this long
    static constexpr double kSampleEvery = 10.0;    // seconds between two count samples

    explicit SoakWatch(engine::AudioBackend& real) : real_(real) {}

    // After each frame, at game time `now`.
    void afterFrame(double now);
    // The app ended and starts again: scenes are new, the counts start over.
    void relaunched();
    // At the end of the run: the verdict on the counts.
    void finish(double now);

    bool failed() const { return !failures_.empty(); }
    const std::vector<std::string>& failures() const { return failures_; }
    // One line of figures: screens seen, deepest stack, samples, counts at the first and last sample.
    std::string summary() const;

    // Figures of one sample of the counts, taken with no transition under way.
    // heapKb: memory in use by the heap once the decoded sounds not playing, the parsed skeletons
    // and the textures nothing shows are dropped (caches as large as the part of the game met).
    struct Sample {
        double time;
        std::size_t nodes, objects, heapKb, residentKb;
    };
    // The verdict on a series of samples: empty when the counts level off, else what keeps growing.
    static std::string growth(const std::vector<Sample>& samples, bool checkMemory);

    // engine::AudioBackend
    bool playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override { real_.pauseAllEffects(); }
    void resumeAllEffects() override { real_.resumeAllEffects(); }
    void setDecodedEffectBudget(std::size_t bytes) override { real_.setDecodedEffectBudget(bytes); }
    bool isEffectPlaying(unsigned id) override { return real_.isEffectPlaying(id); }
    void preloadEffect(const std::string& fullPath) override;
    void unloadEffect(const std::string& fullPath) override;
    void setEffectsVolume(float volume) override { real_.setEffectsVolume(volume); }
    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override { real_.pauseMusic(); }
    void resumeMusic() override { real_.resumeMusic(); }
    bool isMusicPlaying() override { return real_.isMusicPlaying(); }
    void setMusicVolume(float volume) override { real_.setMusicVolume(volume); }

private:
    struct Loop {
        std::string path;
        const engine::Scene* owner;  // compared only, never followed
        std::string ownerScreen;
        double lastShown;
        // A screen that starts its loop while it is being opened (or opens the next screen with the
        // next screen's sound) is shown only two frames later: the owner is settled then.
        int framesToOwner = 2;
    };
    void startLoop(unsigned id, const std::string& path);
    void fail(double now, const std::string& what);
    void checkLoops(double now, const engine::Scene* shown);
    void checkBlocked(double now);
    void sample(double now);
    void dropIdleSounds();

    engine::AudioBackend& real_;
    double now_ = 0.0;
    std::map<unsigned, Loop> loops_;  // effect ids; the music track under kMusicId
    std::map<unsigned, std::string> effects_;  // every effect started and not yet seen to end
    std::map<std::string, bool> loaded_;       // sounds the mixer holds decoded
    std::vector<std::string> failures_;
    std::map<std::string, long> screensSeen_;  // first frames by screen class
    const engine::Scene* lastShown_ = nullptr;
    std::size_t deepest_ = 0;
    double busySince_ = -1.0;
    double transitionSince_ = -1.0;
    double lastSample_ = -1e9;
    // By screen and stack depth: counts compare only between like states.
    std::map<std::string, std::vector<Sample>> samples_;
    std::vector<Sample> allSamples_;  // over every launch, for the figures
    void judgeSamples();
    int launches_ = 1;
};

// The number of nodes below `node`, itself included.
std::size_t countNodes(const engine::Node* node);

}  // namespace host

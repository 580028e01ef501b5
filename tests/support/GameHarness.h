#pragma once
// The harness for the game's screens: the generated assets as the resource
// root, a fresh store and fresh services for every test, recorded sound, and
// helpers to simulate earlier launches and to find nodes of a class.
#include <string>
#include <vector>

#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "support/Harness.h"

namespace testsupport {

class GameHarness : public Harness {
public:
    explicit GameHarness(engine::Size window = engine::Size(450, 900));
    ~GameHarness();

    // Loads and drops the settings `count` times, so the next load sees that many earlier launches.
    static void simulateEarlierLaunches(int count);

    // Runs a scene holding `screen` and steps one frame.
    engine::Scene* show(engine::Node* screen);

    // Paths of the effects started so far (full paths).
    std::vector<std::string> effectsPlayed() const { return audio.playedEffects(); }
    // The same without the answers to taps that nothing on the screen took (its own sound).
    std::vector<std::string> screenEffectsPlayed() const;
    static constexpr const char* kUntakenTapSound = "effects/misc/empty_tap.mp3";
    // How many started effects end with `suffix` ("home/button_tap.mp3").
    int effectCount(const std::string& suffix) const;
    // True while an effect whose path ends with `suffix` is playing (not stopped, looping or not).
    bool isEffectPlaying(const std::string& suffix) { return playingCount(suffix) > 0; }
    // How many started effects whose path ends with `suffix` still play; "" counts every one.
    int playingCount(const std::string& suffix);
    // The same for paths that hold `part` anywhere, for sounds picked by number at random.
    int playingCountHolding(const std::string& part);

    engine::RecordingAudioBackend audio;
};

// Every node below `root` (depth first) that is a T.
template <class T>
std::vector<T*> findNodes(engine::Node* root) {
    std::vector<T*> found;
    if (!root) return found;
    if (T* hit = dynamic_cast<T*>(root)) found.push_back(hit);
    for (engine::Node* child : root->getChildren()) {
        std::vector<T*> below = findNodes<T>(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace testsupport

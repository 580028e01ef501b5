#pragma once
// A loop a screen plays: one at a time per handle, stopped when the screen is
// covered (and started again when it is uncovered), when it slides away for
// good, and when it goes. A loop asked for under a cover waits for the return;
// one asked for by a screen on its way out never starts.
#include <string>

#include "engine/Ref.h"
#include "services/SoundManager.h"

namespace engine {
class Action;
}

namespace Game {

class BaseLayer;

class LoopingSound {
public:
    explicit LoopingSound(BaseLayer* screen);
    ~LoopingSound();
    LoopingSound(const LoopingSound&) = delete;
    LoopingSound& operator=(const LoopingSound&) = delete;

    // Stops the loop playing or waiting, then loops `name`.
    void play(const std::string& name);
    // Plays `lead` once now and loops `name` `seconds` later; a cover in between stops the lead,
    // and the loop starts when the screen is uncovered.
    void playAfter(float seconds, const std::string& name, const std::string& lead);
    // Stops the loop and plays `name` once instead; a cover or the screen's end stops it, and it
    // does not come back.
    void playOnce(const std::string& name);
    // Stops it; it does not come back with the screen.
    void stop();

    // The playing loop's effect id (the lead's while the loop waits for its delay);
    // SoundManager::kNoEffect when none plays.
    unsigned id() const { return effect != SoundManager::kNoEffect ? effect : leadEffect; }
    bool isPlaying() const { return effect != SoundManager::kNoEffect; }

private:
    friend class BaseLayer;
    void start();
    void stopEffects();
    void cancelPending();
    // The screen is covered (`toResume`) or gone: the effect stops, the wish stays only for a cover.
    void suspend(bool toResume);
    void resume();
    // The sound switch changed while the screen shows: off lets go of the stopped effects, on
    // starts the loop again if one is asked for.
    void soundSwitched(bool on);

    BaseLayer* screen;
    std::string name;
    unsigned effect = SoundManager::kNoEffect;
    unsigned leadEffect = SoundManager::kNoEffect;
    engine::RefPtr<engine::Action> pending;
    bool waitingForReturn = false;
};

}  // namespace Game

#include "shell/LoopingSound.h"

#include <algorithm>

#include "engine/Actions.h"
#include "shell/BaseLayer.h"

namespace Game {

LoopingSound::LoopingSound(BaseLayer* owner) : screen(owner) { screen->loops.push_back(this); }

LoopingSound::~LoopingSound() {
    cancelPending();
    stopEffects();
    auto& loops = screen->loops;
    loops.erase(std::remove(loops.begin(), loops.end(), this), loops.end());
}

void LoopingSound::play(const std::string& loop) {
    cancelPending();
    stopEffects();
    name = loop;
    start();
}

void LoopingSound::playAfter(float seconds, const std::string& loop, const std::string& lead) {
    cancelPending();
    stopEffects();
    name = loop;
    if (!screen->acceptsSounds()) {
        start();
        return;
    }
    leadEffect = SoundManager::shared()->playEffectByName(lead, false);
    pending = screen->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([this] { start(); })));
}

void LoopingSound::playOnce(const std::string& once) {
    stop();
    if (screen->acceptsSounds()) leadEffect = SoundManager::shared()->playEffectByName(once, false);
}

void LoopingSound::stop() {
    cancelPending();
    stopEffects();
    name.clear();
    waitingForReturn = false;
}

void LoopingSound::start() {
    waitingForReturn = false;
    if (name.empty()) return;
    if (!screen->acceptsSounds()) {
        // Under a cover it waits for the return; on a screen sliding away for good it never starts.
        if (screen->isCovered()) {
            waitingForReturn = true;
        } else {
            name.clear();
        }
        return;
    }
    // The lead is let play out; only a cover or the screen's end stops it.
    effect = SoundManager::shared()->playEffectByName(name, true);
}

void LoopingSound::stopEffects() {
    if (effect == SoundManager::kNoEffect && leadEffect == SoundManager::kNoEffect) return;
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    if (effect != SoundManager::kNoEffect) sound->stopEffect(effect);
    if (leadEffect != SoundManager::kNoEffect) sound->stopEffect(leadEffect);
    effect = SoundManager::kNoEffect;
    leadEffect = SoundManager::kNoEffect;
}

void LoopingSound::cancelPending() {
    if (!pending) return;
    screen->stopAction(pending.get());
    pending.reset();
}

void LoopingSound::suspend(bool toResume) {
    cancelPending();
    stopEffects();
    waitingForReturn = toResume && !name.empty();
    if (!toResume) name.clear();
}

void LoopingSound::resume() {
    if (waitingForReturn) start();
}

void LoopingSound::soundSwitched(bool on) {
    if (!on) {
        // The sound manager has stopped every effect already; only the ids go.
        effect = SoundManager::kNoEffect;
        leadEffect = SoundManager::kNoEffect;
        return;
    }
    // A delayed loop still waiting starts by itself.
    if (name.empty() || effect != SoundManager::kNoEffect || waitingForReturn) return;
    if (pending && !pending->isDone()) return;
    start();
}

}  // namespace Game

/*
 * Forwards sound requests to the current backend, turning paths into full paths first and
 * remembering what was started. That memory, the live effects and the music path, serves the trace
 * events; whether something is still playing is asked of the backend. Volumes and the decoded
 * budget are kept here too, so that a new backend can be given them.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <limits>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Trace.h"

namespace engine {
namespace {

SilentAudioBackend silentBackend;
// Process-wide, so ids stay unique even across backends.
unsigned lastEffectId = 0;

// Skips 0, which traceSound takes as "no id", and the largest unsigned value.
unsigned nextEffectId() {
    ++lastEffectId;
    if (lastEffectId == 0 || lastEffectId == std::numeric_limits<unsigned>::max()) lastEffectId = 1;
    return lastEffectId;
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

void traceSound(const char* op, unsigned id, const std::string& path, bool loop) {
    if (!Trace::enabled()) return;
    std::string body = std::string("{\"op\":\"") + op + "\"";
    if (id) body += ",\"id\":" + std::to_string(id);
    if (!path.empty()) body += ",\"path\":" + Trace::quote(path);
    // Matches "playEffect" and "playMusic" but not the stop events, so "loop" appears on starts
    // alone.
    if (op[0] == 'p' && op[1] == 'l') body += std::string(",\"loop\":") + (loop ? "true" : "false");
    Trace::emit("sound", body + "}");
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    // Created on first use and never deleted, so its destructor does not run at exit.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : backend_(&silentBackend) {}

void AudioEngine::setBackend(AudioBackend* backend) {
    backend_ = backend ? backend : &silentBackend;
    // The remembered ids and track belong to the previous backend; keeping them would trace stops
    // for sounds the new one never started.
    liveEffects_.clear();
    musicPath_.clear();
    backend_->setEffectsVolume(effectsVolume_);
    backend_->setMusicVolume(musicVolume_);
    backend_->setDecodedEffectBudget(decodedBudget_);
}

void AudioEngine::setDecodedEffectBudget(std::size_t bytes) {
    decodedBudget_ = bytes;
    backend_->setDecodedEffectBudget(bytes);
}

std::string AudioEngine::resolve(const std::string& path) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) log("AudioEngine: sound %s not found", path.c_str());
    return full;
}

// Sweeps only once 64 effects are remembered, so that most plays skip polling the backend. Effects
// still playing stay, so the map can grow past 64.
void AudioEngine::forgetFinishedEffects() {
    if (liveEffects_.size() < 64) return;
    for (auto it = liveEffects_.begin(); it != liveEffects_.end();) {
        it = backend_->isEffectPlaying(it->first) ? std::next(it) : liveEffects_.erase(it);
    }
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // The id is drawn before anything can fail, so a failed play uses one up as well. Such an id
    // never enters liveEffects_, and stopping it later traces nothing.
    const unsigned id = nextEffectId();
    const std::string full = resolve(path);
    if (full.empty()) return id;
    if (!backend_->playEffect(id, full, loop, pitch, pan, gain)) {
        log("AudioEngine: cannot play %s", full.c_str());
        return id;
    }
    // Runs before the new id is added, so the sweep does not ask about the effect just started.
    forgetFinishedEffects();
    liveEffects_[id] = full;
    traceSound("playEffect", id, full, loop);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    auto it = liveEffects_.find(id);
    // Asked before the stop, since afterwards the effect no longer counts as playing. One that
    // ended by itself is forgotten without a stop event.
    const bool audible = it != liveEffects_.end() && backend_->isEffectPlaying(id);
    backend_->stopEffect(id);
    if (it == liveEffects_.end()) return;
    if (audible) traceSound("stopEffect", id, it->second, false);
    liveEffects_.erase(it);
}

void AudioEngine::stopAllEffects() {
    // The events must come first: they need both the backend's playing state and the map, which
    // the next steps clear.
    for (const auto& [id, path] : liveEffects_) {
        if (backend_->isEffectPlaying(id)) traceSound("stopEffect", id, path, false);
    }
    backend_->stopAllEffects();
    liveEffects_.clear();
}

void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

bool AudioEngine::isEffectPlaying(unsigned id) const { return backend_->isEffectPlaying(id); }

void AudioEngine::preloadEffect(const std::string& path) {
    const std::string full = resolve(path);
    if (!full.empty()) backend_->preloadEffect(full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    // Looks the path up directly instead of through resolve, so unloading a missing file logs
    // nothing.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty()) backend_->unloadEffect(full);
}

void AudioEngine::setEffectsVolume(float volume) {
    // The clamped value is what gets stored: 1.5 becomes 1, and both the getter and a later
    // backend see 1.
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

// When the file is missing or the backend refuses it, musicPath_ keeps the earlier track, so a
// later stop still traces that one. Replacing a track emits only the new playMusic event.
void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    const std::string full = resolve(path);
    if (full.empty()) return;
    if (!backend_->playMusic(full, loop)) {
        log("AudioEngine: cannot play music %s", full.c_str());
        return;
    }
    musicPath_ = full;
    traceSound("playMusic", 0, full, loop);
}

void AudioEngine::stopBackgroundMusic(bool /*releaseData*/) {
    // The backend is told to stop even when no track is remembered; the event needs a remembered
    // path, so a second stop in a row traces nothing.
    backend_->stopMusic();
    if (musicPath_.empty()) return;
    traceSound("stopMusic", 0, musicPath_, false);
    musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() { backend_->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { backend_->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

}  // namespace engine

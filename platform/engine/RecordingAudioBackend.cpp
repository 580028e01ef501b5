/*
 * Logs each backend call through record and then updates a small model of what is playing. Queries
 * read that model without logging, while callsOf and playedEffects filter the log.
 */
#include "engine/RecordingAudioBackend.h"

namespace engine {

RecordingAudioBackend::Call& RecordingAudioBackend::record(const std::string& op) {
    calls_.push_back(Call{});
    calls_.back().op = op;
    // The reference points into calls_, so it must be filled in before the next record call, which
    // may move the vector's storage.
    return calls_.back();
}

bool RecordingAudioBackend::playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                                       float gain) {
    Call& c = record("playEffect");
    c.id = id;
    c.path = fullPath;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // A failing path is still logged, but its id is not added to the playing set.
    if (failing_.count(fullPath)) return false;
    playing_.insert(id);
    return true;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    record("stopEffect").id = id;
    // An unknown id is logged too; erasing it changes nothing.
    playing_.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    playing_.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
    // Only the flag changes; the playing set keeps its ids, so paused effects still count as
    // playing.
    effectsPaused_ = true;
}

void RecordingAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
    effectsPaused_ = false;
}

bool RecordingAudioBackend::isEffectPlaying(unsigned id) { return playing_.count(id) > 0; }

void RecordingAudioBackend::preloadEffect(const std::string& fullPath) { record("preloadEffect").path = fullPath; }

void RecordingAudioBackend::unloadEffect(const std::string& fullPath) { record("unloadEffect").path = fullPath; }

void RecordingAudioBackend::setEffectsVolume(float volume) { record("setEffectsVolume").volume = volume; }

bool RecordingAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    Call& c = record("playMusic");
    c.path = fullPath;
    c.loop = loop;
    if (failing_.count(fullPath)) {
        // After a failure no music counts as playing, yet musicPath_ still names the last track
        // that started.
        musicPlaying_ = false;
        return false;
    }
    musicPlaying_ = true;
    musicPaused_ = false;
    musicPath_ = fullPath;
    return true;
}

void RecordingAudioBackend::stopMusic() {
    record("stopMusic");
    musicPlaying_ = musicPaused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    record("pauseMusic");
    // Pausing without a track is logged but leaves the paused flag alone.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    record("resumeMusic");
    musicPaused_ = false;
}

bool RecordingAudioBackend::isMusicPlaying() { return musicPlaying_; }

void RecordingAudioBackend::setMusicVolume(float volume) { record("setMusicVolume").volume = volume; }

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsOf(const std::string& op) const {
    std::vector<Call> out;
    for (const auto& c : calls_) {
        if (c.op == op) out.push_back(c);
    }
    return out;
}

std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_) {
        // Failed plays are included, since the log is written before the failure check.
        if (c.op == "playEffect") out.push_back(c.path);
    }
    return out;
}

}  // namespace engine

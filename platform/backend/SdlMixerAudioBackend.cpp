/*
 * Plays sound effects and one music track through SDL_mixer. playEffect gets decoded samples from
 * chunkFor, takes a channel from freeChannel and records the id both in the channel's slot and in
 * channelById_; stopEffect and isEffectPlaying find the channel again through channelOf. Loading,
 * trimming and unloading share chunks_ and its byte count, and a chunk is freed only once no
 * channel plays it. An object comes only from a successful open(), and its destructor closes the
 * device so that open() can succeed again.
 */
#include "backend/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <signal.h>

#include <csignal>

#include "engine/Log.h"

namespace engine {
namespace {

// Set once open() has succeeded and cleared by the destructor, so a second open() in between is
// refused.
bool deviceOpen = false;

// ALSA reports each step of a failed device search on stderr itself; the one line of open() says it.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Silences ALSA for the scope of open(), early returns included; a null handler brings back ALSA's
// default one.
struct QuietAlsa {
    QuietAlsa() { snd_lib_error_set_handler(quietAlsa); }
    ~QuietAlsa() { snd_lib_error_set_handler(nullptr); }
};

// Clamps to 0..1 and rounds to the mixer's 0..128 steps: 0.25 gives 32.5, cut to 32, and 2.0 gives
// 128.
int mixerVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * float(MIX_MAX_VOLUME) + 0.5f); }

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(int channels) {
    if (deviceOpen) {
        log("SdlMixerAudioBackend: the audio device is already open");
        return nullptr;
    }
    QuietAlsa quiet;
    // The sound server's client sizes shared memory with ftruncate; past a file-size limit that
    // raises SIGXFSZ, which would end the game. Ignored, it is a failed open and a silent run.
    struct sigaction current {};
    // Only the default action is replaced, so a handler the program has installed stays in place.
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGXFSZ, SIG_IGN);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlMixerAudioBackend: no audio: %s", SDL_GetError());
        return nullptr;
    }
    // A missing MP3 decoder is logged but does not fail the open: sounds in other formats can
    // still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("SdlMixerAudioBackend: no MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlMixerAudioBackend: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    deviceOpen = true;
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::max(channels, 1)));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int channels) {
    // The mixer's own count is taken, as an index in channels_ is also the mixer's channel number.
    channels_.resize(std::size_t(Mix_AllocateChannels(channels)));
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the samples it reads are freed, and they are freed while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second.chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.chunk;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("SdlMixerAudioBackend: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(fullPath, Decoded{chunk, ++useClock_});
    decodedBytes_ += chunk->alen;
    // The new chunk is not on a channel yet, so without being named here it could be freed before
    // the caller plays it. It stays even when it alone exceeds the budget.
    trimDecoded(chunk);
    return chunk;
}

bool SdlMixerAudioBackend::chunkPlaying(const Mix_Chunk* chunk) const {
    // Mix_GetChunk still returns the last chunk after a channel has finished, so Mix_Playing has
    // to be asked as well.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == chunk) return true;  // paused ones too
    return false;
}

// With a budget of 100 and chunks of 60, 30 and 40 from oldest to newest, the newest kept, the 60
// goes and 70 remain. If the 60 is playing, the 30 goes instead and exactly 100 is within the
// budget.
void SdlMixerAudioBackend::trimDecoded(const Mix_Chunk* keep) {
    while (decodedBytes_ > decodedBudget_) {
        auto victim = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            if (it->second.chunk == keep || (victim != chunks_.end() && it->second.lastUse >= victim->second.lastUse))
                continue;
            if (!chunkPlaying(it->second.chunk)) victim = it;
        }
        if (victim == chunks_.end()) return;  // all that is left plays
        freeChunk(victim);
    }
}

void SdlMixerAudioBackend::freeChunk(std::unordered_map<std::string, Decoded>::iterator it) {
    // The size is read from the chunk, so it is subtracted before the chunk is freed.
    decodedBytes_ -= it->second.chunk->alen;
    Mix_FreeChunk(it->second.chunk);
    chunks_.erase(it);
}

void SdlMixerAudioBackend::setDecodedEffectBudget(std::size_t bytes) {
    decodedBudget_ = bytes;
    trimDecoded(nullptr);
}

int SdlMixerAudioBackend::freeChannel() {
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (!Mix_Playing(int(ch))) return int(ch);
    // Every channel is busy: a busy screen must not lose a sound, so the mixer grows.
    const int before = int(channels_.size());
    // With 32 channels busy the mixer grows to 64 and the sound gets channel 32, the first new
    // one. If it cannot grow, the result is -1.
    const int now = Mix_AllocateChannels(before * 2);
    channels_.resize(std::size_t(std::max(now, before)));
    return now > before ? before : -1;
}

// A finished sound keeps its entry until its channel is reused, so a channel returned here may
// already be silent.
int SdlMixerAudioBackend::channelOf(unsigned id) {
    auto it = channelById_.find(id);
    if (it == channelById_.end()) return -1;
    if (channels_[std::size_t(it->second)].id != id) {
        channelById_.erase(it);
        return -1;
    }
    return it->second;
}

void SdlMixerAudioBackend::applyVolume(int channel) {
    Mix_Volume(channel, mixerVolume(channels_[std::size_t(channel)].gain * effectsVolume_));
}

bool SdlMixerAudioBackend::playEffect(unsigned id, const std::string& fullPath, bool loop, float /*pitch*/,
                                      float pan, float gain) {
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk) return false;
    const int ch = freeChannel();
    if (ch < 0) {
        log("SdlMixerAudioBackend: no free channel for %s", fullPath.c_str());
        return false;
    }
    // The channel's previous owner (finished by now) loses it, so its id can never stop this sound.
    Channel& channel = channels_[std::size_t(ch)];
    if (channel.id != 0) channelById_.erase(channel.id);
    channel.id = id;
    channel.gain = gain;
    // Set before playback starts, so the sound never begins at the volume of the channel's
    // previous owner.
    applyVolume(ch);
    pan = std::clamp(pan, -1.f, 1.f);
    // Panning only lowers the far side: 0.5 gives left 127 and right 255, and -1 gives left 255
    // and right 0.
    const auto left = Uint8(pan > 0.f ? 255.f * (1.f - pan) : 255.f);
    const auto right = Uint8(pan < 0.f ? 255.f * (1.f + pan) : 255.f);
    Mix_SetPanning(ch, left, right);  // 255/255 removes the panning effect
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        log("SdlMixerAudioBackend: cannot play %s: %s", fullPath.c_str(), Mix_GetError());
        // The old id is already out of channelById_ and the new one not yet in it, so clearing the
        // slot is enough.
        channel.id = 0;
        return false;
    }
    if (Mix_Paused(ch)) Mix_Resume(ch);  // a new sound plays even while the others are paused
    channelById_[id] = ch;
    return true;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    const int ch = channelOf(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[std::size_t(ch)].id = 0;
    channelById_.erase(id);
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    for (Channel& c : channels_) c.id = 0;
    channelById_.clear();
}

// Paused channels still count as playing, so freeChannel does not hand them out and trimDecoded
// keeps their chunks.
void SdlMixerAudioBackend::pauseAllEffects() { Mix_Pause(-1); }

void SdlMixerAudioBackend::resumeAllEffects() { Mix_Resume(-1); }

bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) {
    const int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;  // paused channels count as playing
}

// Counts as a use: it renews the stamp of a chunk already held, and a new one may push older ones
// out.
void SdlMixerAudioBackend::preloadEffect(const std::string& fullPath) { chunkFor(fullPath); }

void SdlMixerAudioBackend::unloadEffect(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) return;
    // The same chunk may sound on several channels; each is halted and loses its id before the
    // chunk is freed.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (Mix_Playing(int(ch)) && Mix_GetChunk(int(ch)) == it->second.chunk) {
            Mix_HaltChannel(int(ch));
            channelById_.erase(channels_[ch].id);
            channels_[ch].id = 0;
        }
    }
    freeChunk(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.f, 1.f);
    // Each channel's own gain is kept apart from the common volume, so the product can be worked
    // out again for sounds already playing.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) applyVolume(int(ch));
}

bool SdlMixerAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    // The current track stops even if the new one then fails to load.
    Mix_HaltMusic();
    if (!music_ || musicPath_ != fullPath) {
        if (music_) Mix_FreeMusic(music_);
        // After a failed load both path and track are empty, so the next call tries the file
        // again.
        musicPath_.clear();
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            log("SdlMixerAudioBackend: cannot load music %s: %s", fullPath.c_str(), Mix_GetError());
            return false;
        }
        musicPath_ = fullPath;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        log("SdlMixerAudioBackend: cannot play music %s: %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioBackend::stopMusic() { Mix_HaltMusic(); }

void SdlMixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void SdlMixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

bool SdlMixerAudioBackend::isMusicPlaying() { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    // Kept as well as applied, because playMusic sets it again for each track it starts.
    musicVolume_ = std::clamp(volume, 0.f, 1.f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

}  // namespace engine

/*
 * Gives the game one shared entry to the audio engine, reached either by names resolved to a path
 * at each play or by symbolic keys registered beforehand. Every effect call ends in the string
 * form of playEffect, where the sound switch is tested, so a switched-off game still resolves
 * paths but starts no effect. Tracks take two separate routes: playTrackByName obeys the switch
 * and feeds resumeTrack, while playTrack feeds isLastTrackPlayed. Both routes share musicStopped
 * with stopTrack, pauseAll and resumeAll. Entry 0 of the effects registry has to be added before a
 * lookup of an unregistered key.
 */
#include "services/SoundManager.h"

#include <cstdlib>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/UserDefault.h"
#include "services/DownloadManager.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"

namespace Game {
namespace {

const char* const kErrorEffect = "sound/effects/misc/error.mp3";

// Returns the slot by reference so that shared() can fill and releaseShared() can empty the same
// pointer. Being a function-local static, it is built on first use and does not depend on the
// start-up order of other globals.
std::shared_ptr<SoundManager>& sharedSound() {
    static std::shared_ptr<SoundManager> instance;
    return instance;
}

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

std::string nameToPath(const std::string& name) {
    return "sound/" + name + ".mp3";
}

}  // namespace

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

std::shared_ptr<SoundManager> SoundManager::shared() {
    std::shared_ptr<SoundManager>& instance = sharedSound();
    if (!instance) instance = std::make_shared<SoundManager>();
    return instance;
}

// Drops the manager's own reference only: a caller still holding the pointer keeps the old
// instance alive, while the next shared() builds a new one with empty registries.
void SoundManager::releaseShared() {
    sharedSound().reset();
}

bool SoundManager::soundEnabled() {
    return SettingsManager::shared()->isSoundEnabled();
}

// Takes a complete path and adds neither folder nor extension. The returned id is the one
// stopEffect expects; kNoEffect stands in for it when nothing was started.
unsigned SoundManager::playEffect(std::string path, bool loop) {
    if (!soundEnabled()) return kNoEffect;
    // The audio engine finds the file (and reports a missing one): no lookup here as well.
    return audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

unsigned SoundManager::playEffectByName(const std::string& name, bool loop) {
    return playEffect(pathForName(name), loop);
}

std::string SoundManager::pathForName(const std::string& name) {
    // Looked up at every play, so a language change or a pack installed meanwhile counts from the next line.
    const Language language = SettingsManager::shared()->getLanguage();
    // The stored installed mark alone is not enough, because a pack may lack this name; the file
    // test below then lets the common recording play. English stops at the first condition and
    // never reads the store.
    if (language != English &&
        engine::UserDefault::getInstance()->getBoolForKey(DownloadManager::installedKey(language), false)) {
        // The folder is empty because the name already carries its subfolders. With writable path
        // "/data/", locale "xx" and name "a/b" this gives "/data/xx/sound_pack_xx/a/b.mp3", and
        // the fallback is "sound/a/b.mp3".
        std::string spoken = getPackEffectFullPath("", name, language);
        if (engine::FileUtils::getInstance()->isFileExist(spoken)) return spoken;
    }
    return nameToPath(name);
}

unsigned SoundManager::playRandomEffectByName(std::vector<std::string> names, bool loop) {
    // Has to come before the modulo below, which would otherwise divide by zero.
    if (names.empty()) {
        engine::log("SoundManager: playRandomEffectByName with no names; nothing played");
        return kNoEffect;
    }
    // lrand48 yields values from 0 to 2^31 - 1, so the cast never meets a negative number. A draw
    // of 7 with three names picks index 1.
    const long r = lrand48();
    return playEffectByName(names[static_cast<std::size_t>(r) % names.size()], loop);
}

void SoundManager::playTrackByName(const std::string& name, bool loop) {
    if (soundEnabled()) {
        audio()->playBackgroundMusic(nameToPath(name), loop);
        musicStopped = false;
    }
    // Remembered even when the switch is off, so that resumeTrack can start the track once sound
    // is allowed again.
    currentTrackName = name;
}

// Starts the remembered track through a fresh play call and always loops it, even if it was first
// requested without looping. Does nothing until a track has been named.
void SoundManager::resumeTrack() {
    if (!currentTrackName.empty()) playTrackByName(currentTrackName, true);
}

// The shorter forms fill the unused places with empty paths and zero delays, which the five-path
// form recognises and leaves out.
void SoundManager::playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2) {
    playSequence(node, path1, delay1, path2, 0, "", 0, "", 0, "");
}

void SoundManager::playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                                float delay2, const std::string& path3) {
    playSequence(node, path1, delay1, path2, delay2, path3, 0, "", 0, "");
}

void SoundManager::playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                                float delay2, const std::string& path3, float delay3, const std::string& path4) {
    playSequence(node, path1, delay1, path2, delay2, path3, delay3, path4, 0, "");
}

// Builds one action from alternating plays and waits. A delay counts from the start of the
// previous effect, not from its end: delays of 1.5 and 2 fire the first three paths at 0, 1.5 and
// 3.5 seconds. The first two paths are queued unconditionally, the later three only when not
// empty. The node must not be null.
void SoundManager::playSequence(engine::Node* node, const std::string& path1, float delay1, const std::string& path2,
                                float delay2, const std::string& path3, float delay3, const std::string& path4,
                                float delay4, const std::string& path5) {
    if (!soundEnabled()) return;
    // Each step looks the manager up when it fires, so a switch turned off meanwhile silences the rest.
    auto play = [](const std::string& path) {
        // The path is captured by value because the callback runs after playSequence has returned,
        // when the caller's strings may be gone.
        return engine::CallFunc::create([path] { SoundManager::shared()->playEffect(path, false); });
    };
    std::vector<engine::FiniteTimeAction*> steps = {play(path1), engine::DelayTime::create(delay1), play(path2),
                                                    engine::DelayTime::create(delay2)};
    if (!path3.empty()) {
        steps.push_back(play(path3));
        steps.push_back(engine::DelayTime::create(delay3));
    }
    if (!path4.empty()) {
        steps.push_back(play(path4));
        steps.push_back(engine::DelayTime::create(delay4));
    }
    if (!path5.empty()) steps.push_back(play(path5));
    engine::Action* sequence = engine::Sequence::create(steps);
    node->runAction(sequence);
    // The reference kept here lets stopAllEffects still query the action after the node has let go
    // of it. Finished sequences stay listed until that call, hence its isDone test.
    sequenceActions.emplace_back(sequence);
}

void SoundManager::setSoundEnabled(bool enabled) {
    // The switch is saved before anything is stopped, so a play request arriving from here on
    // already sees the new value.
    SettingsManager::shared()->setSoundEnabled(enabled);
    if (!enabled) {
        stopAllEffects();
        stopTrack();
    }
    // Sent last, when the setting and the playing sounds already agree, and also when the value
    // did not change. The pointer refers to this call's parameter, so a listener must copy the
    // bool and not keep the address.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kSoundSwitchedEvent, &enabled);
}

void SoundManager::stopEffect(unsigned id) {
    engine::log("SoundManager: stopEffect");
    audio()->stopEffect(id);
}

void SoundManager::stopAllEffects() {
    engine::log("SoundManager: stopAllEffects");
    audio()->stopAllEffects();
    std::vector<engine::RefPtr<engine::Action>> running;
    // Swapping empties the member before the actions are removed, so the loop walks a private
    // list; the references are released when that list goes out of scope.
    running.swap(sequenceActions);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (engine::RefPtr<engine::Action>& sequence : running) {
        if (!sequence->isDone()) actions->removeAction(sequence.get());
    }
}

void SoundManager::stopTrack() {
    engine::log("SoundManager: stopTrack");
    audio()->stopBackgroundMusic(false);
    // Tells resumeAll to leave the track silent. currentTrackName is kept, so resumeTrack can
    // still start it again.
    musicStopped = true;
}

// Touches musicStopped only when a track is really playing. After stopTrack the flag therefore
// stays true through a pause, and resumeAll does not bring the stopped track back.
void SoundManager::pauseAll() {
    audio()->pauseAllEffects();
    if (audio()->isBackgroundMusicPlaying()) {
        audio()->pauseBackgroundMusic();
        musicStopped = false;
    }
}

void SoundManager::resumeAll() {
    audio()->resumeAllEffects();
    if (!musicStopped) audio()->resumeBackgroundMusic();
}

void SoundManager::setEffectsVolume(float volume) {
    audio()->setEffectsVolume(volume);
}

void SoundManager::setMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}

// Covers the entries of every language, not just the current one. The registries keep their paths,
// so the names still resolve afterwards.
void SoundManager::unloadAllEffects() {
    for (const auto& entry : locEffects) audio()->unloadEffect(entry.second);
    for (const auto& entry : packEffects) audio()->unloadEffect(entry.second);
}

bool SoundManager::isNotAffectedByPronounceWordsSettings(std::string) {
    return true;
}

// Runs at registration, so the choice between the file and the error sound is fixed then; a file
// that appears later is noticed only after registering again.
std::string SoundManager::existingOrError(const std::string& path) const {
    return engine::FileUtils::getInstance()->isFileExist(path) ? path : kErrorEffect;
}

// at() throws std::out_of_range when entry 0 is missing. Tracks, localized effects and pack
// effects rely on this same entry of the effects registry.
const std::string& SoundManager::fallback() const {
    // Registering EffectNames 0 before any fallback is the caller's duty.
    return effects.at(static_cast<EffectNames>(0));
}

void SoundManager::addEffect(EffectNames name, std::string path) {
    effects[name] = existingOrError(path + ".mp3");
}

void SoundManager::addMusicTrack(MusicTrackNames name, std::string path) {
    tracks[name] = existingOrError(path + ".mp3");
}

// Stores one path per supported language. Prefix "p/", base "hi" and locale "xx" give
// "p/hi_xx.mp3"; a language without its file gets the error sound without affecting the others.
void SoundManager::addLocEffect(LocEffectNames name, std::string prefix, std::string base) {
    std::shared_ptr<vx::localized> loc = vx::localized::shared();
    for (Language language : SettingsManager::getSupportedLanguages()) {
        locEffects[{language, name}] =
            existingOrError(prefix + base + "_" + loc->typeToLocale(language) + ".mp3");
    }
}

void SoundManager::addPackEffect(PackEffectNames name, std::string folder, std::string base) {
    // Packs of other languages arrive by download later: not checked here.
    for (Language language : SettingsManager::getSupportedLanguages()) {
        packEffects[{language, name}] = getPackEffectFullPath(folder, base, language);
    }
}

// Uses find because operator[] would insert an empty path for an unknown name and so hide it from
// the fallback.
std::string SoundManager::getEffectFileName(EffectNames name) {
    auto it = effects.find(name);
    return it == effects.end() ? fallback() : it->second;
}

std::string SoundManager::getTrackFileName(MusicTrackNames name) {
    auto it = tracks.find(name);
    return it == tracks.end() ? fallback() : it->second;
}

// The language is part of the key and is read at each call, so a language change takes effect
// without registering anything again.
std::string SoundManager::getLocEffectFileName(LocEffectNames name) {
    auto it = locEffects.find({SettingsManager::shared()->getLanguage(), name});
    return it == locEffects.end() ? fallback() : it->second;
}

std::string SoundManager::getPackEffectFileName(PackEffectNames name) {
    auto it = packEffects.find({SettingsManager::shared()->getLanguage(), name});
    return it == packEffects.end() ? fallback() : it->second;
}

// The path is resolved before the switch is tested, so an unregistered name needs entry 0 even
// while sound is off.
unsigned SoundManager::playEffect(EffectNames name, bool loop) {
    return playEffect(getEffectFileName(name), loop);
}

unsigned SoundManager::playLocEffect(LocEffectNames name, bool loop) {
    return playEffect(getLocEffectFileName(name), loop);
}

unsigned SoundManager::playPackEffect(PackEffectNames name, bool loop) {
    return playEffect(getPackEffectFileName(name), loop);
}

// Leaves currentTrackName alone: resumeTrack will go on restarting the last track requested by
// name, not this one.
void SoundManager::playTrack(MusicTrackNames name, bool loop) {
    const std::string file = getTrackFileName(name);
    audio()->playBackgroundMusic(file, loop);
    musicStopped = false;
    lastTrackFile = file;
}

// Compares resolved files, so two names that both ended up on the same fallback file count as the
// same track.
bool SoundManager::isLastTrackPlayed(MusicTrackNames name) {
    return lastTrackFile == getTrackFileName(name);
}

std::string SoundManager::getPackEffectFullPath(const std::string& folder, const std::string& base,
                                                Language language) {
    const std::string locale = vx::localized::shared()->typeToLocale(language);
    if (language == English) return "sound/effects/sound_pack_" + locale + "/" + folder + base + ".mp3";
    // Where the download manager installs the language's pack. The writable path ends with '/'.
    std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    // Avoids a doubled slash, since the join below adds its own. Folder and base are joined
    // directly, so a non-empty folder has to bring its trailing '/'.
    if (!directory.empty() && directory.back() == '/') directory.pop_back();
    return directory + "/" + locale + "/sound_pack_" + locale + "/" + folder + base + ".mp3";
}

std::string SoundManager::getPackEffectFullPath(const std::string& folder, const std::string& base) {
    return getPackEffectFullPath(folder, base, English);
}

// Goes through the two-argument path form and therefore plays the English recording whatever the
// current language is.
unsigned SoundManager::playPackEffect(const std::string& folder, const std::string& base, bool loop) {
    return playEffect(getPackEffectFullPath(folder, base), loop);
}

}  // namespace Game

#include "SoakWatch.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <unistd.h>

#include "SceneProbe.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TypeName.h"
#include "play/AnimalFunScene.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "shell/SkeletonLoading.h"

namespace host {

namespace {

constexpr unsigned kMusicId = 0;  // effect ids start at 1

// Every screen is busy from the start of its leave until it enters again; an animal also while it
// reacts.
template <class T, bool (T::*busy)() const>
bool busyAs(engine::Node* screen) {
    const T* s = dynamic_cast<const T*>(screen);
    return s && (s->*busy)();
}
const std::function<bool(engine::Node*)> kBusyFlags[] = {
    busyAs<Game::BaseLayer, &Game::BaseLayer::isBusy>,
    busyAs<Game::AnimalFunScene, &Game::AnimalFunScene::isBusy>,
};

// Growth that counts as a leak over a run, beyond noise (a sparkle still fading, a cached texture).
constexpr std::size_t kNodeSlack = 10;
constexpr std::size_t kObjectSlack = 100;
constexpr std::size_t kMemorySlackKb = 16 * 1024;

// The second figure in statm is the resident size in pages: 5000 pages of 4096 bytes give 20000
// kB. If the file cannot be read the result is 0.
std::size_t residentKb() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * std::size_t(sysconf(_SC_PAGESIZE)) / 1024;
}

// Adds the bytes in use within the heap and the blocks mapped on their own. Freed memory that the
// allocator keeps for later is not counted, which makes this steadier than the resident size.
std::size_t heapKb() {
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / 1024;
}

std::string timeText(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", t);
    return text;
}

}  // namespace

// Counts the node itself and everything below it; null counts as 0.
std::size_t countNodes(const engine::Node* node) {
    if (!node) return 0;
    std::size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

// A stored line looks like "at 12.3 s: what", so the comparison starts after the first ": " and
// the time plays no part. A fault text should therefore hold no changing figures unless each value
// is to be reported on its own.
void SoakWatch::fail(double now, const std::string& what) {
    // One line per kind of fault is enough to act on; a stuck state would repeat every frame.
    for (const std::string& f : failures_)
        if (f.substr(f.find(": ") + 2) == what) return;
    failures_.push_back("at " + timeText(now) + ": " + what);
}

// The owner is not known yet; checkLoops fills it in later. Audio calls carry no time, so the
// entry takes now_, the time of the latest afterFrame. A loop already recorded under this id is
// replaced.
void SoakWatch::startLoop(unsigned id, const std::string& path) {
    loops_[id] = Loop{path, nullptr, std::string(), now_};
}

bool SoakWatch::playEffect(unsigned id, const std::string& fullPath, bool loop, float pitch, float pan,
                           float gain) {
    // The file is marked as loaded even when playing fails, so that dropIdleSounds will unload it;
    // effects and loops are recorded on success only.
    const bool ok = real_.playEffect(id, fullPath, loop, pitch, pan, gain);
    loaded_[fullPath] = true;
    if (ok) effects_[id] = fullPath;
    if (ok && loop) startLoop(id, fullPath);
    return ok;
}

void SoakWatch::stopEffect(unsigned id) {
    // The id stays in effects_ until dropIdleSounds finds that it no longer plays.
    loops_.erase(id);
    real_.stopEffect(id);
}

void SoakWatch::preloadEffect(const std::string& fullPath) {
    loaded_[fullPath] = true;
    real_.preloadEffect(fullPath);
}

void SoakWatch::unloadEffect(const std::string& fullPath) {
    loaded_.erase(fullPath);
    real_.unloadEffect(fullPath);
}

// The first pass forgets effects that have ended and gathers the files still playing; the second
// unloads every other recorded file. Several ids may play the same file, which is why files are
// gathered before any is dropped.
void SoakWatch::dropIdleSounds() {
    std::map<std::string, bool> playing;
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (real_.isEffectPlaying(it->first)) {
            playing[it->second] = true;
            ++it;
        } else {
            it = effects_.erase(it);
        }
    }
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (playing.count(it->first)) {
            ++it;
            continue;
        }
        // Goes straight to the real engine: unloadEffect of this class would erase the entry that
        // `it` points to. The entry is erased afterwards, as its key is the path being passed.
        real_.unloadEffect(it->first);
        it = loaded_.erase(it);
    }
}

void SoakWatch::stopAllEffects() {
    // Music shares the loops_ map with the effects under an id of its own. Its entry is put back
    // whole, so the track keeps its owner and its times when only the effects stop.
    const bool music = loops_.count(kMusicId) != 0;
    const Loop track = music ? loops_[kMusicId] : Loop{};
    loops_.clear();
    if (music) loops_[kMusicId] = track;
    real_.stopAllEffects();
}

bool SoakWatch::playMusic(const std::string& fullPath, bool loop) {
    const bool ok = real_.playMusic(fullPath, loop);
    if (ok && loop) {
        startLoop(kMusicId, fullPath);
    } else {
        // A track that plays once, or fails to start, leaves no loop to watch, and the entry of
        // the earlier track goes as well.
        loops_.erase(kMusicId);
    }
    return ok;
}

void SoakWatch::stopMusic() {
    loops_.erase(kMusicId);
    real_.stopMusic();
}

void SoakWatch::checkLoops(double now, const engine::Scene* shown) {
    for (auto& [id, loop] : loops_) {
        // The owner is the scene shown when the countdown reaches 0, not the one shown when the
        // sound began, since a sound may start while the screens are still changing.
        if (loop.framesToOwner > 0 && --loop.framesToOwner == 0) {
            loop.owner = shown;
            loop.ownerScreen = runningScreenClass();
        }
        // While the owner is on screen the time is renewed, and once another scene shows it stands
        // still. The grace period thus runs from the last frame with the owner, and starts afresh
        // if the owner comes back. The owner pointer is compared but not followed; the message
        // uses the stored class name.
        if (loop.framesToOwner > 0 || loop.owner == shown) {
            loop.lastShown = now;
            continue;
        }
        if (now - loop.lastShown > kLoopGrace)
            fail(now, "the looping sound " + loop.path + " of " + loop.ownerScreen + " still plays after it left");
    }
}

void SoakWatch::checkBlocked(double now) {
    engine::Director* director = engine::Director::getInstance();
    // A negative time means that no such period is running. The first blocked frame stores the
    // time, and later frames measure from it.
    if (director->isInTransition()) {
        if (transitionSince_ < 0) transitionSince_ = now;
        if (now - transitionSince_ > kMaxBlocked) fail(now, "a transition to " + runningScreenClass() + " never ends");
        // Time spent busy during a transition does not count: the busy period is measured anew
        // once the transition is over.
        busySince_ = -1.0;
        return;
    }
    transitionSince_ = -1.0;
    engine::Node* screen = shownScreen();
    const bool busy =
        screen && std::any_of(std::begin(kBusyFlags), std::end(kBusyFlags), [screen](const auto& f) { return f(screen); });
    if (!busy) {
        busySince_ = -1.0;
        return;
    }
    if (busySince_ < 0) busySince_ = now;
    if (now - busySince_ > kMaxBlocked)
        fail(now, runningScreenClass() + " stays busy with no transition under way");
}

void SoakWatch::sample(double now) {
    engine::Director* director = engine::Director::getInstance();
    // Skipped while a transition runs, as two screens may be alive then and the counts would not
    // compare. lastSample_ is left alone in that case, so the sample is taken in the first
    // suitable frame.
    if (now - lastSample_ < kSampleEvery || director->isInTransition() || !shownScreen()) return;
    lastSample_ = now;
    std::size_t nodes = 0;
    for (const engine::Scene* scene : director->getSceneStack()) nodes += countNodes(scene);
    // Caches fill as a run meets more of the game, for longer than a quarter of it (ten characters
    // come at random): what is counted is what the game holds on to.
    dropIdleSounds();
    Game::dropUnusedSkeletons();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // Read after the unused sounds, skeletons and textures are dropped, so that these do not count
    // as growth.
    const Sample s{now, nodes, engine::Ref::liveCount(), heapKb(), residentKb()};
    // The depth is part of the key because a screen opened over three others holds more than the
    // same screen at the bottom of the stack; mixing the two would hide or feign growth.
    samples_[runningScreenClass() + " at depth " + std::to_string(director->getSceneCount())].push_back(s);
    allSamples_.push_back(s);
}

void SoakWatch::afterFrame(double now) {
    now_ = now;
    engine::Director* director = engine::Director::getInstance();
    if (director->hasEnded()) return;
    const std::size_t depth = director->getSceneCount();
    deepest_ = std::max(deepest_, depth);
    if (depth > kMaxDepth) {
        std::string stack;
        for (const engine::Scene* scene : director->getSceneStack()) {
            const engine::Node* screen = Game::screenOf(scene);
            stack += (stack.empty() ? "" : " > ") + (screen ? engine::typeNameOf(*screen) : std::string("?"));
        }
        fail(now, "the scene stack is " + std::to_string(depth) + " deep: " + stack);
    }
    const engine::Scene* shown = shownScene();
    if (shown != lastShown_ && shown && !director->isInTransition()) {
        lastShown_ = shown;
        ++screensSeen_[runningScreenClass()];
    }
    checkLoops(now, shown);
    checkBlocked(now);
    sample(now);
}

void SoakWatch::relaunched() {
    // Samples go on across launches: a fresh launch that holds more than the one before leaks too.
    lastSample_ = -1e9;
    // Makes the first screen of the new launch count as newly shown.
    lastShown_ = nullptr;
    busySince_ = transitionSince_ = -1.0;
    ++launches_;
}

void SoakWatch::judgeSamples() {
#if defined(__SANITIZE_ADDRESS__)
    const bool memory = false;  // the sanitizer's quarantine holds freed memory back
#else
    const bool memory = true;
#endif
    // Each state is judged on its own, so one leak may be reported for several screens.
    for (const auto& [state, samples] : samples_) {
        const std::string verdict = growth(samples, memory);
        if (!verdict.empty()) fail(now_, "on " + state + ", " + verdict);
    }
}

void SoakWatch::finish(double now) {
    now_ = now;
    judgeSamples();
}

std::string SoakWatch::growth(const std::vector<Sample>& samples, bool checkMemory) {
    // Caches fill and then level off; a leak keeps climbing. Leaking means the lowest figure of
    // every quarter of the run is above that of the quarter before, by more than noise in all.
    // The first visit of a state fills the caches the later ones find: it is left out.
    constexpr int kQuarters = 4;
    // One sample is left out and each quarter should have two, so fewer than 9 give no verdict.
    if (samples.size() < std::size_t(kQuarters) * 2 + 1) return "";
    const std::vector<Sample> judged(samples.begin() + 1, samples.end());
    const double first = judged.front().time, span = judged.back().time - first;
    // Guards the division by span below.
    if (span <= 0) return "";
    struct Figure {
        const char* name;
        std::size_t Sample::*field;
        std::size_t slack;
        bool checked;
    };
    // The resident size is sampled for the summary but not judged here.
    const Figure figures[] = {
        {"nodes", &Sample::nodes, kNodeSlack, true},
        {"objects", &Sample::objects, kObjectSlack, true},
        {"heap kB", &Sample::heapKb, kMemorySlackKb, checkMemory},
    };
    std::string verdict;
    for (const Figure& f : figures) {
        if (!f.checked) continue;
        // SIZE_MAX marks a quarter without samples; such a gap rules out a verdict for the figure.
        std::vector<std::size_t> lows(kQuarters, SIZE_MAX);
        for (const Sample& s : judged) {
            // With a first time of 100 and a span of 400, a sample at 250 gives 1.5 and falls in
            // quarter 1. The last sample gives exactly 4 and is held to quarter 3.
            const int q = std::min(kQuarters - 1, int((s.time - first) / span * kQuarters));
            // `field` is a pointer to a member, so the same loop serves all the figures.
            lows[q] = std::min(lows[q], s.*f.field);
        }
        bool rising = true;
        for (int q = 1; q < kQuarters; ++q)
            if (lows[q] == SIZE_MAX || lows[q - 1] == SIZE_MAX || lows[q] <= lows[q - 1]) rising = false;
        // A cache that fills slowly also rises every quarter, but by less and less: a leak climbs
        // at the end as it did at the start.
        const bool levelling = (lows[3] - lows[2]) * 3 < lows[1] - lows[0];
        // Lows of 100, 140, 170, 200 nodes are reported: the last step, 30 times 3, is not below
        // the first, 40, and 200 exceeds 100 + 10. Lows of 100, 140, 150, 155 are not, as 5 times
        // 3 is below 40. The differences are unsigned and mean something only when `rising` holds.
        if (rising && !levelling && lows.back() > lows.front() + f.slack)
            verdict += std::string(verdict.empty() ? "" : "; ") + f.name + " keep growing: " +
                       std::to_string(lows.front()) + " to " + std::to_string(lows.back());
    }
    return verdict;
}

std::string SoakWatch::summary() const {
    std::string screens;
    for (const auto& [name, count] : screensSeen_)
        screens += (screens.empty() ? "" : ", ") + name + " " + std::to_string(count);
    std::string counts = "no sample";
    if (!allSamples_.empty()) {
        // The first and last samples of the whole run may come from different screens, so a
        // difference between them is no sign of a leak by itself.
        const Sample& a = allSamples_.front();
        const Sample& b = allSamples_.back();
        // Whole division rounds the sizes down: 2047 kB is printed as 1 MB.
        counts = std::to_string(allSamples_.size()) + " samples; nodes " + std::to_string(a.nodes) + " -> " +
                 std::to_string(b.nodes) + ", objects " + std::to_string(a.objects) + " -> " +
                 std::to_string(b.objects) + ", heap " + std::to_string(a.heapKb / 1024) + " -> " +
                 std::to_string(b.heapKb / 1024) + " MB, resident " + std::to_string(a.residentKb / 1024) +
                 " -> " + std::to_string(b.residentKb / 1024) + " MB";
    }
    return "launches " + std::to_string(launches_) + "; deepest stack " + std::to_string(deepest_) + "; " + counts +
           "; screens shown: " + screens;
}

}  // namespace host

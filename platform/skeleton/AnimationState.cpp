/*
 * Plays animations on numbered tracks, where each track holds a current entry and a chain of
 * queued ones linked through next_. Update advances the clocks and hands a track to its next entry
 * when that entry's delay is reached; apply then poses the skeleton track by track and reports
 * events and completions. Listeners may change tracks in the middle of either pass, so the code
 * looks the track up again after calling them. Replaced entries wait in retired_ until an update
 * that runs outside any listener.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "skeleton/Animation.h"

namespace skeleton {
namespace {

// More tracks than any skeleton needs; guards against a runaway index.
constexpr int kMaxTracks = 64;

// Calls a copy: the listener may replace itself while it runs.
template <class Fn, class... Args>
void call(const Fn& fn, Args&&... args) {
    if (!fn) return;
    Fn copy = fn;
    copy(std::forward<Args>(args)...);
}

// floor(time / end) for the loop count: a plain truncation where that is the same (without
// SSE4.1 floorf is a library call, and this runs for every track in every frame).
inline float loopsAt(float time, float end) {
    const float q = time / end;
    // Truncating rounds -0.5 to 0 where floor gives -1, so negative quotients take the slow path,
    // as do NaN and values too large for the cast.
    return q >= 0.f && q < 8388608.f ? float(static_cast<int>(q)) : std::floor(q);
}

}  // namespace

TrackEntry::TrackEntry(Animation* animation, int trackIndex, bool loop_)
    : loop(loop_), endTime(animation->getDuration()), animation_(animation), trackIndex_(trackIndex) {}

AnimationState::~AnimationState() {
    for (TrackEntry* e : tracks_)
        while (e) {
            TrackEntry* next = e->next_;
            delete e;
            e = next;
        }
    // Retiring cut the links between these entries, so none is reached twice.
    freeRetired();
}

void AnimationState::freeRetired() {
    for (TrackEntry* e : retired_) delete e;
    retired_.clear();
}

// Takes the entry and everything still queued behind it; a successor that should live on must be
// unlinked first, as update does.
void AnimationState::retire(TrackEntry* entry) {
    while (entry) {
        TrackEntry* next = entry->next_;
        entry->next_ = nullptr;
        retired_.push_back(entry);
        entry = next;
    }
}

void AnimationState::fireStart(int trackIndex, TrackEntry* entry) {
    // A nonzero depth stops a nested update from freeing entries that callers further up still
    // hold.
    ++dispatching_;
    call(entry->startListener, trackIndex);
    call(startListener, trackIndex);
    --dispatching_;
}

void AnimationState::fireEnd(int trackIndex, TrackEntry* entry) {
    ++dispatching_;
    call(entry->endListener, trackIndex);
    call(endListener, trackIndex);
    --dispatching_;
}

bool AnimationState::fireEvents(int trackIndex, TrackEntry* entry, const std::vector<Event>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        ++dispatching_;
        call(entry->eventListener, trackIndex, events[i]);
        call(eventListener, trackIndex, events[i]);
        --dispatching_;
        // A listener replaced or cleared this entry, so its remaining events are dropped.
        if (getCurrent(trackIndex) != entry) return false;
    }
    return true;
}

bool AnimationState::fireCompletion(int trackIndex, TrackEntry* entry, float lastTime, float time) {
    const float end = entry->endTime;
    bool complete;
    int count = 1;
    if (entry->loop && end > 0.f) {
        // Floor would turn a negative last time into loop -1, and a first frame at time 0 would
        // count as a completion.
        const float lastLoops = lastTime < 0.f ? 0.f : loopsAt(lastTime, end);
        const float loops = loopsAt(time, end);
        // With end 2, going from 1.5 to 4.5 moves from loop 0 to loop 2: one call, with count 2.
        complete = loops > lastLoops;
        count = int(std::min(loops, 1e9f));
    } else {
        complete = lastTime < end && time >= end;
    }
    if (complete) {
        ++dispatching_;
        call(entry->completeListener, trackIndex, count);
        call(completeListener, trackIndex, count);
        --dispatching_;
    }
    return getCurrent(trackIndex) == entry;
}

// Delivers what the entry still owes up to the moment of the switch, without posing. Returns false
// if a listener took the entry off the track.
bool AnimationState::finish(int trackIndex, TrackEntry* entry, float until, std::vector<Event>& events) {
    float last = entry->lastTime, time = until;
    entry->lastTime = until;
    if (!entry->loop) {
        time = std::min(time, entry->endTime);
        last = std::min(last, entry->endTime);
    }
    // An entry queued with delay 2 when this one has already been applied at 3 gives such a range;
    // collectEvents would read it as a loop and repeat events.
    if (time < last) return true;
    events.clear();
    entry->animation_->collectEvents(last, time, entry->loop, events);
    if (!fireEvents(trackIndex, entry, events)) return false;
    return fireCompletion(trackIndex, entry, last, time);
}

void AnimationState::update(float delta) {
    if (updating_) return;
    updating_ = true;
    if (dispatching_ == 0) freeRetired();
    delta *= timeScale;
    // Indexed because a listener may grow tracks_ while the loop runs.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i];
        if (!entry) continue;
        entry->time += delta * entry->timeScale;
        // A long frame can pass several queued entries, so this repeats until the current one is
        // not yet due.
        while ((entry = tracks_[i]) && entry->next_ && entry->time >= entry->next_->delay) {
            TrackEntry* next = entry->next_;
            const float overshoot = entry->time - next->delay;
            if (!finish(int(i), entry, next->delay, updateEvents_)) break;
            if (tracks_[i] != entry || entry->next_ != next) break;
            // Unlinked first, or setCurrent would retire the new entry along with the old one.
            entry->next_ = nullptr;
            // The overshoot is converted from the old entry's speed to the new one's: 0.2 over at
            // scale 2 becomes 0.1 at scale 1.
            next->time = entry->timeScale != 0.f ? overshoot / entry->timeScale * next->timeScale : 0.f;
            setCurrent(int(i), next);
        }
    }
    updating_ = false;
}

void AnimationState::apply(Skeleton& skeleton) {
    if (applying_) return;
    applying_ = true;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i];
        if (!entry) continue;
        float time = entry->time, last = entry->lastTime;
        if (!entry->loop) {
            // A finished entry holds its last pose without being applied again.
            if (last >= entry->endTime && last >= 0.f) continue;
            time = std::min(time, entry->endTime);
            last = std::min(last, entry->endTime);
        }
        applyEvents_.clear();
        entry->animation_->apply(skeleton, last, time, entry->loop, &applyEvents_);
        // Stored unclamped and before any listener runs, so an update called from one does not
        // deliver the same events again through finish.
        entry->lastTime = entry->time;
        if (!applyEvents_.empty() && !fireEvents(int(i), entry, applyEvents_)) continue;
        fireCompletion(int(i), entry, last, time);
    }
    applying_ = false;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    Animation* animation = data_.findAnimation(name);
    if (!animation) {
        engine::log("AnimationState: animation not found: %s", name.c_str());
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, Animation* animation, bool loop) {
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) {
        engine::log("AnimationState: cannot set an animation on track %d", trackIndex);
        return nullptr;
    }
    TrackEntry* entry = new TrackEntry(animation, trackIndex, loop);
    // Start fires in here, so a start listener the caller sets on the returned entry comes too
    // late for it.
    setCurrent(trackIndex, entry);
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    Animation* animation = data_.findAnimation(name);
    if (!animation) {
        engine::log("AnimationState: animation not found: %s", name.c_str());
        return nullptr;
    }
    return addAnimation(trackIndex, animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, Animation* animation, bool loop, float delay) {
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) {
        engine::log("AnimationState: cannot add an animation on track %d", trackIndex);
        return nullptr;
    }
    TrackEntry* last = getCurrent(trackIndex);
    TrackEntry* entry = new TrackEntry(animation, trackIndex, loop);
    // On an empty track the entry starts at once and the delay is ignored.
    if (!last) {
        setCurrent(trackIndex, entry);
        return entry;
    }
    while (last->next_) last = last->next_;
    last->next_ = entry;
    // The delay is measured on the preceding entry's clock, not from now; zero or less means when
    // that entry reaches its endTime.
    entry->delay = delay <= 0.f ? last->endTime : delay;
    return entry;
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || std::size_t(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[std::size_t(trackIndex)];
}

// The slot is filled before any listener runs, so whatever an end listener puts on the track
// stays. The entry must not be null.
void AnimationState::setCurrent(int trackIndex, TrackEntry* entry) {
    if (std::size_t(trackIndex) >= tracks_.size()) tracks_.resize(std::size_t(trackIndex) + 1, nullptr);
    TrackEntry* old = tracks_[std::size_t(trackIndex)];
    tracks_[std::size_t(trackIndex)] = entry;
    if (old) {
        retire(old);
        fireEnd(trackIndex, old);
    }
    // If the end listener replaced the entry, it is already retired and its start is not reported.
    if (getCurrent(trackIndex) == entry) fireStart(trackIndex, entry);
}

void AnimationState::clearTrack(int trackIndex) {
    TrackEntry* old = getCurrent(trackIndex);
    if (!old) return;
    tracks_[std::size_t(trackIndex)] = nullptr;
    retire(old);
    fireEnd(trackIndex, old);
}

void AnimationState::clearTracks() {
    // An end listener that starts something on a track already passed leaves it playing.
    for (std::size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
}

}  // namespace skeleton

#pragma once
// Plays animations on numbered tracks: set (replace now), add (queue), loop, time scale, listeners.
//
// Listeners may set, add or clear animations on the same state from inside their calls. A
// replaced or cleared entry stays valid until the next update() that runs outside any listener.
#include <functional>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Animation;
class Skeleton;

using StartListener = std::function<void(int trackIndex)>;
using EndListener = std::function<void(int trackIndex)>;
using CompleteListener = std::function<void(int trackIndex, int loopCount)>;
using EventListener = std::function<void(int trackIndex, const Event& event)>;

class TrackEntry {
public:
    Animation* getAnimation() const { return animation_; }
    int getTrackIndex() const { return trackIndex_; }
    bool getLoop() const { return loop; }
    float getTime() const { return time; }
    float getEndTime() const { return endTime; }
    float getDelay() const { return delay; }
    TrackEntry* getNext() const { return next_; }

    bool loop = false;
    // Queued entries start when the previous entry's time reaches this.
    float delay = 0.f;
    float time = 0.f;
    float lastTime = -1.f;  // time of the last apply; -1 before the first
    float endTime = 0.f;    // the animation's duration
    float timeScale = 1.f;

    // A complete listener hears the end of every loop of a looping entry, once for another.
    StartListener startListener;
    EndListener endListener;
    CompleteListener completeListener;
    EventListener eventListener;

private:
    friend class AnimationState;
    TrackEntry(Animation* animation, int trackIndex, bool loop);
    Animation* animation_;
    int trackIndex_;
    TrackEntry* next_ = nullptr;
};

class AnimationState {
public:
    explicit AnimationState(const SkeletonData& data) : data_(data) {}
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track; starts queued entries whose time has come.
    void update(float delta);
    // Poses the skeleton from every track, lower tracks first; fires events and completions.
    void apply(Skeleton& skeleton);

    // Null (with a log line) for an unknown animation or a negative track.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* setAnimation(int trackIndex, Animation* animation, bool loop);
    // Queues after the track's last entry; a delay <= 0 starts it when that entry reaches its duration.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, Animation* animation, bool loop, float delay);
    TrackEntry* getCurrent(int trackIndex) const;
    void clearTrack(int trackIndex);
    void clearTracks();
    int getTrackCount() const { return int(tracks_.size()); }

    float timeScale = 1.f;
    // Hear every track's entries, after each entry's own listener.
    StartListener startListener;
    EndListener endListener;
    CompleteListener completeListener;
    EventListener eventListener;

    const SkeletonData& getData() const { return data_; }

private:
    void setCurrent(int trackIndex, TrackEntry* entry);
    void retire(TrackEntry* entry);  // with its queue
    void freeRetired();
    // Fires the events and the completion of `entry` between its last apply and `until`.
    // Returns false when a listener replaced the track's entry.
    bool finish(int trackIndex, TrackEntry* entry, float until, std::vector<Event>& events);
    bool fireEvents(int trackIndex, TrackEntry* entry, const std::vector<Event>& events);
    bool fireCompletion(int trackIndex, TrackEntry* entry, float lastTime, float time);
    void fireStart(int trackIndex, TrackEntry* entry);
    void fireEnd(int trackIndex, TrackEntry* entry);

    const SkeletonData& data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<TrackEntry*> retired_;
    std::vector<Event> applyEvents_, updateEvents_;
    int dispatching_ = 0;
    bool applying_ = false, updating_ = false;
};

}  // namespace skeleton

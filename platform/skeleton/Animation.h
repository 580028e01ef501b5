#pragma once
// Keyed timelines and the animations made of them.
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Bone;
class Skeleton;

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time`. Keyed changes (attachments, events) between lastTime and time
    // are applied once; lastTime > time means the animation looped in between.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                       float alpha) const = 0;
    virtual int getFrameCount() const = 0;
    // Time of the last key.
    virtual float getDuration() const = 0;
};

// Timelines whose keys interpolate: each key has a curve over the interval it starts.
class CurveTimeline : public Timeline {
public:
    explicit CurveTimeline(int frameCount);
    int getFrameCount() const override { return frameCount_; }
    void setLinear(int frame);
    void setStepped(int frame);
    // Bezier from (0,0) to (1,1) with the given control points, sampled into 10 straight segments.
    void setCurve(int frame, float cx1, float cy1, float cx2, float cy2);
    // Maps the linear progress 0..1 through the key's curve.
    float getCurvePercent(int frame, float percent) const;

protected:
    // For a time inside the keys (`times` every `stride` floats): the key that starts the
    // interval and the curved progress through it.
    struct Place {
        int frame;
        float percent;
    };
    template <int Stride>
    inline Place place(const float* times, float time) const;
    // Where `time` falls among the keys; `place` is filled in for Inside. Keys are in time order.
    enum class Where { Before, Inside, Last };
    template <int Stride>
    inline Where locate(const float* times, float time, Place& place) const;
    int frameCount_;

private:
    inline float curvePercent(int frame, float percent) const;
    static constexpr int kSamples = 9;                     // inner points of the 10 segments
    // Type, then the x of (0,0), of each inner point and of (1,1), then their y: every segment
    // reads its two ends without a test for the first or the last.
    static constexpr int kPoints = kSamples + 2;
    static constexpr int kStride = 1 + kPoints * 2;
    std::vector<float> curves_;
    // The interval found by the last search: frames mostly stay in it or move to the next.
    mutable int lastAfter_ = 1;
};

// Frames hold [time, value...] with a fixed stride.
class KeyedTimeline : public CurveTimeline {
public:
    KeyedTimeline(int frameCount, int stride) : CurveTimeline(frameCount), stride_(stride),
        frames_(std::size_t(frameCount) * std::size_t(stride)) {}
    float getDuration() const override { return frameCount_ > 0 ? frames_[std::size_t((frameCount_ - 1) * stride_)] : 0.f; }
    std::vector<float>& frames() { return frames_; }
    const std::vector<float>& frames() const { return frames_; }

protected:
    float valueAt(int frame, int i) const { return frames_[std::size_t(frame * stride_ + 1 + i)]; }
    void setKey(int frame, float time, std::initializer_list<float> values);
    // The first N values at `time`, straight between keys after the curve; returns the key in
    // effect, or -1 before the first key (out untouched). N and the stride are fixed per
    // timeline, so the loops unroll and the key offsets are constants.
    template <int N, int Stride = N + 1>
    int interpolate(float time, float (&out)[N]) const;

    int stride_;
    std::vector<float> frames_;
};

class RotateTimeline : public KeyedTimeline {
public:
    RotateTimeline(int frameCount, int boneIndex) : KeyedTimeline(frameCount, 2), boneIndex(boneIndex) {}
    void setFrame(int frame, float time, float angle);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    // apply's body, which the animation calls directly (defined in Animation.cpp, its only user).
    inline void poseBone(Bone* bones, std::size_t boneCount, float time, float alpha) const;
    int boneIndex;
};

class TranslateTimeline : public KeyedTimeline {
public:
    TranslateTimeline(int frameCount, int boneIndex) : KeyedTimeline(frameCount, 3), boneIndex(boneIndex) {}
    void setFrame(int frame, float time, float x, float y);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    inline void poseBone(Bone* bones, std::size_t boneCount, float time, float alpha) const;
    int boneIndex;
};

class ScaleTimeline : public TranslateTimeline {
public:
    using TranslateTimeline::TranslateTimeline;
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    inline void poseBone(Bone* bones, std::size_t boneCount, float time, float alpha) const;
};

class ColorTimeline : public KeyedTimeline {
public:
    ColorTimeline(int frameCount, int slotIndex) : KeyedTimeline(frameCount, 5), slotIndex(slotIndex) {}
    void setFrame(int frame, float time, const engine::Color4F& color);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    int slotIndex;
};

class IkConstraintTimeline : public KeyedTimeline {
public:
    IkConstraintTimeline(int frameCount, int ikIndex) : KeyedTimeline(frameCount, 3), ikIndex(ikIndex) {}
    void setFrame(int frame, float time, float mix, int bendDirection);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    int ikIndex;
};

// Times with one value each, held until the next key.
class SteppedTimeline : public Timeline {
public:
    explicit SteppedTimeline(int frameCount) : times_(std::size_t(frameCount)) {}
    int getFrameCount() const override { return int(times_.size()); }
    float getDuration() const override { return times_.empty() ? 0.f : times_.back(); }
    const std::vector<float>& times() const { return times_; }

protected:
    // The key in effect at `time` (time at or after the first key).
    int keyAt(float time) const;
    std::vector<float> times_;
};

class FlipTimeline : public SteppedTimeline {
public:
    FlipTimeline(int frameCount, int boneIndex, bool y)
        : SteppedTimeline(frameCount), boneIndex(boneIndex), flipY(y), flips_(std::size_t(frameCount)) {}
    void setFrame(int frame, float time, bool flip);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    int boneIndex;
    bool flipY;

private:
    std::vector<char> flips_;
};

class AttachmentTimeline : public SteppedTimeline {
public:
    AttachmentTimeline(int frameCount, int slotIndex)
        : SteppedTimeline(frameCount), slotIndex(slotIndex), names_(std::size_t(frameCount)) {}
    // An empty name clears the slot.
    void setFrame(int frame, float time, const std::string& attachmentName);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    int slotIndex;

private:
    std::vector<std::string> names_;
};

class EventTimeline : public SteppedTimeline {
public:
    explicit EventTimeline(int frameCount) : SteppedTimeline(frameCount), events_(std::size_t(frameCount)) {}
    void setFrame(int frame, const Event& event);
    // Adds the events keyed after lastTime up to and including time.
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>* events, float alpha) const override;
    void collect(float lastTime, float time, std::vector<Event>& events) const;

private:
    std::vector<Event> events_;
};

class DrawOrderTimeline : public SteppedTimeline {
public:
    DrawOrderTimeline(int frameCount, int slotCount)
        : SteppedTimeline(frameCount), slotCount_(slotCount), orders_(std::size_t(frameCount)) {}
    // drawOrder[i] is the slot index drawn i-th; empty restores the setup order.
    void setFrame(int frame, float time, std::vector<int> drawOrder);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;

private:
    int slotCount_;
    std::vector<std::vector<int>> orders_;
};

// Deforms the vertices of one mesh attachment of one slot.
class FfdTimeline : public CurveTimeline {
public:
    FfdTimeline(int frameCount, int slotIndex, const Attachment* attachment)
        : CurveTimeline(frameCount), slotIndex(slotIndex), attachment(attachment),
          times_(std::size_t(frameCount)), vertices_(std::size_t(frameCount)) {}
    // Every frame holds the full vertex list (mesh: positions; skinned mesh: offsets per influence).
    void setFrame(int frame, float time, std::vector<float> vertices);
    void apply(Skeleton&, float lastTime, float time, std::vector<Event>*, float alpha) const override;
    float getDuration() const override { return times_.empty() ? 0.f : times_.back(); }
    int slotIndex;
    const Attachment* attachment;

private:
    std::vector<float> times_;
    std::vector<std::vector<float>> vertices_;
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return timelines_; }

    // Poses the skeleton at `time`; a looping animation wraps both times into its duration.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events) const {
        mix(skeleton, lastTime, time, loop, events, 1.f);
    }
    // Moves the pose `alpha` of the way towards the animation's pose.
    void mix(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
             float alpha) const;
    // Only the events keyed in (lastTime, time].
    void collectEvents(float lastTime, float time, bool loop, std::vector<Event>& events) const;

private:
    void wrap(float& lastTime, float& time, bool loop) const;
    // fmod(time, duration), remembered for the last time asked, with the whole loops it took.
    float wrapped(float time) const;
    mutable float wrapIn_ = std::numeric_limits<float>::quiet_NaN(), wrapOut_ = 0.f;
    mutable double wrapLoops_ = 0.0;
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    float duration_;
    std::vector<const EventTimeline*> eventTimelines_;
    // The timelines again, the bone ones by kind so that posing calls them without a virtual call
    // (they touch only their own bone fields, so their order against the rest does not matter).
    std::vector<const RotateTimeline*> rotates_;
    std::vector<const TranslateTimeline*> translates_;
    std::vector<const ScaleTimeline*> scales_;
    std::vector<const Timeline*> others_;
};

}  // namespace skeleton

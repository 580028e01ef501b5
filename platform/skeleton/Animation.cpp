#include "skeleton/Animation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <typeinfo>

#include "engine/FloatVectors.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using engine::Float4;
using engine::Int4;
using engine::loadFloat4;
using engine::shuffle4;

enum CurveType { kLinear = 0, kStepped = 1, kBezier = 2, kBezierRising = 3 };

// Index of the first of `count` times (every `stride` floats) that is greater than `time`.
int firstAfter(const float* times, int count, int stride, float time) {
    int low = 0, high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (times[std::size_t(mid * stride)] > time) high = mid;
        else low = mid + 1;
    }
    return low;
}

// How many of the 10 values from `xs` are below `value`, four at a time: left to the compiler,
// the count is vectorised or not depending on where it is inlined.
inline int countBelow(const float* xs, float value) {
    const Float4 v = {value, value, value, value};
    Int4 lanes = (loadFloat4(xs) < v) + (loadFloat4(xs + 4) < v);  // each true lane is -1
    lanes += shuffle4<2, 3, 0, 1>(lanes);
    return -(lanes[0] + lanes[1]) + (xs[8] < value) + (xs[9] < value);
}

template <class T>
bool validIndex(int index, const std::vector<T>& list) {
    return index >= 0 && std::size_t(index) < list.size();
}

}  // namespace

// --- curves ----------------------------------------------------------------------

CurveTimeline::CurveTimeline(int frameCount)
    : frameCount_(std::max(frameCount, 0)), curves_(std::size_t(std::max(frameCount, 0)) * kStride, 0.f) {}

void CurveTimeline::setLinear(int frame) { curves_[std::size_t(frame * kStride)] = kLinear; }
void CurveTimeline::setStepped(int frame) { curves_[std::size_t(frame * kStride)] = kStepped; }

void CurveTimeline::setCurve(int frame, float cx1, float cy1, float cx2, float cy2) {
    float* c = &curves_[std::size_t(frame * kStride)];
    float* xs = c + 1;
    float* ys = xs + kPoints;
    xs[0] = ys[0] = 0.f;
    for (int i = 0; i < kSamples; ++i) {
        const float t = float(i + 1) / float(kSamples + 1);
        const float u = 1.f - t;
        const float a = 3.f * u * u * t, b = 3.f * u * t * t, d = t * t * t;
        xs[i + 1] = a * cx1 + b * cx2 + d;
        ys[i + 1] = a * cy1 + b * cy2 + d;
    }
    xs[kPoints - 1] = ys[kPoints - 1] = 1.f;
    // Control points inside 0..1 give rising x; others may not.
    c[0] = std::is_sorted(xs, xs + kPoints) ? kBezierRising : kBezier;
}

// The segment ends at the first point at or past `percent`. Where that is changes from frame to
// frame, so a search that stops at the first fit mispredicts: with rising x it is one past the
// count of points below, else the pick runs over every point.
inline float CurveTimeline::curvePercent(int frame, float percent) const {
    const float* c = &curves_[std::size_t(frame * kStride)];
    if (c[0] == kLinear) return percent;
    if (c[0] == kStepped) return 0.f;
    const float* xs = c + 1;
    const float* ys = xs + kPoints;
    constexpr int kLast = kPoints - 1;
    int end = kLast + 1;
    if (c[0] == kBezierRising) {
        if (percent == percent) end = 1 + countBelow(xs + 1, percent);  // NaN fits no segment
    } else {
        for (int i = kLast; i >= 1; --i) end = xs[i] >= percent ? i : end;
    }
    if (end > kLast) return 1.f;
    const float x = xs[end], y = ys[end], prevX = xs[end - 1], prevY = ys[end - 1];
    const float span = x - prevX;
    return span > 0.f ? prevY + (y - prevY) * (percent - prevX) / span : y;
}

float CurveTimeline::getCurvePercent(int frame, float percent) const {
    if (frame < 0 || frame >= frameCount_) return percent;
    return curvePercent(frame, percent);
}

template <int Stride>
inline CurveTimeline::Place CurveTimeline::place(const float* times, float time) const {
    // With keys in time order, time inside [times[after - 1], times[after]) means `after` is the
    // first key past it, which is what the search would find.
    const auto inside = [&](int after) {
        return after >= 1 && after < frameCount_ && times[std::size_t((after - 1) * Stride)] <= time &&
               time < times[std::size_t(after * Stride)];
    };
    int after = lastAfter_;
    if (!inside(after) && !inside(++after))
        after = std::clamp(firstAfter(times, frameCount_, Stride, time), 1, frameCount_ - 1);
    lastAfter_ = after;
    const int frame = after - 1;
    const float start = times[std::size_t(frame * Stride)], span = times[std::size_t(after * Stride)] - start;
    const float percent = span > 0.f ? std::clamp((time - start) / span, 0.f, 1.f) : 1.f;
    return {frame, curvePercent(frame, percent)};
}

// Most frames fall in the interval of the frame before: inside it time is past the first key and
// before the last, the span is positive and the progress needs no clamp, so the general checks
// wait for a miss.
template <int Stride>
[[gnu::always_inline]] inline CurveTimeline::Where CurveTimeline::locate(const float* times, float time,
                                                                         Place& out) const {
    const int after = lastAfter_;
    if (after < frameCount_) {
        const float start = times[std::size_t((after - 1) * Stride)], end = times[std::size_t(after * Stride)];
        if (start <= time && time < end) {
            out = {after - 1, curvePercent(after - 1, (time - start) / (end - start))};
            return Where::Inside;
        }
    }
    if (frameCount_ == 0 || time < times[0]) return Where::Before;
    if (time >= times[std::size_t((frameCount_ - 1) * Stride)]) return Where::Last;
    out = place<Stride>(times, time);
    return Where::Inside;
}

void KeyedTimeline::setKey(int frame, float time, std::initializer_list<float> values) {
    float* f = &frames_[std::size_t(frame * stride_)];
    f[0] = time;
    std::copy(values.begin(), values.end(), f + 1);
}

// Always inline: called, it hands the values back through memory, one float at a time, and the
// caller's wider read of them waits for the stores to retire.
template <int N, int Stride>
[[gnu::always_inline]] inline int KeyedTimeline::interpolate(float time, float (&out)[N]) const {
    const float* f = frames_.data();
    Place at;
    switch (locate<Stride>(f, time, at)) {
        case Where::Before:
            return -1;
        case Where::Last: {
            const int last = frameCount_ - 1;
            for (int i = 0; i < N; ++i) out[i] = f[std::size_t(last * Stride + 1 + i)];
            return last;
        }
        case Where::Inside:
            break;
    }
    const float* from = f + std::size_t(at.frame * Stride + 1);
    for (int i = 0; i < N; ++i) out[i] = from[i] + (from[i + Stride] - from[i]) * at.percent;
    return at.frame;
}

// --- bone timelines --------------------------------------------------------------

void RotateTimeline::setFrame(int frame, float time, float angle) { setKey(frame, time, {angle}); }

[[gnu::always_inline]] inline void RotateTimeline::poseBone(Bone* bones, std::size_t boneCount, float time,
                                                        float alpha) const {
    if (std::size_t(boneIndex) >= boneCount) return;
    const float* f = frames_.data();
    Place at;
    float angle;
    switch (locate<2>(f, time, at)) {
        case Where::Before:
            return;
        case Where::Last:
            angle = f[std::size_t((frameCount_ - 1) * 2 + 1)];
            break;
        case Where::Inside: {
            // Turns the short way round, so the plain interpolation does not fit.
            const float from = f[std::size_t(at.frame * 2 + 1)];
            angle = from + wrapDegrees(f[std::size_t(at.frame * 2 + 3)] - from) * at.percent;
            break;
        }
    }
    Bone& bone = bones[std::size_t(boneIndex)];
    bone.rotation += wrapDegrees(bone.data.rotation + angle - bone.rotation) * alpha;
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    poseBone(skeleton.getBones().data(), skeleton.getBones().size(), time, alpha);
}

void TranslateTimeline::setFrame(int frame, float time, float x, float y) { setKey(frame, time, {x, y}); }

[[gnu::always_inline]] inline void TranslateTimeline::poseBone(Bone* bones, std::size_t boneCount, float time,
                                                        float alpha) const {
    float v[2];
    if (std::size_t(boneIndex) >= boneCount || interpolate(time, v) < 0) return;
    Bone& bone = bones[std::size_t(boneIndex)];
    bone.x += (bone.data.x + v[0] - bone.x) * alpha;
    bone.y += (bone.data.y + v[1] - bone.y) * alpha;
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    poseBone(skeleton.getBones().data(), skeleton.getBones().size(), time, alpha);
}

[[gnu::always_inline]] inline void ScaleTimeline::poseBone(Bone* bones, std::size_t boneCount, float time,
                                                        float alpha) const {
    float v[2];
    if (std::size_t(boneIndex) >= boneCount || interpolate(time, v) < 0) return;
    Bone& bone = bones[std::size_t(boneIndex)];
    bone.scaleX += (bone.data.scaleX * v[0] - bone.scaleX) * alpha;
    bone.scaleY += (bone.data.scaleY * v[1] - bone.scaleY) * alpha;
}

void ScaleTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    poseBone(skeleton.getBones().data(), skeleton.getBones().size(), time, alpha);
}

// --- slot timelines --------------------------------------------------------------

void ColorTimeline::setFrame(int frame, float time, const engine::Color4F& color) {
    setKey(frame, time, {color.r, color.g, color.b, color.a});
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    float c[4];
    if (!validIndex(slotIndex, skeleton.getSlots()) || interpolate(time, c) < 0) return;
    engine::Color4F& color = skeleton.getSlots()[std::size_t(slotIndex)].color;
    float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
    for (int i = 0; i < 4; ++i) *channels[i] = alpha < 1.f ? *channels[i] + (c[i] - *channels[i]) * alpha : c[i];
}

void IkConstraintTimeline::setFrame(int frame, float time, float mix, int bendDirection) {
    setKey(frame, time, {mix, float(bendDirection)});
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    if (!validIndex(ikIndex, skeleton.getIkConstraints())) return;
    float mix[1];
    const int key = interpolate<1, 3>(time, mix);
    if (key < 0) return;
    IkConstraint& ik = skeleton.getIkConstraints()[std::size_t(ikIndex)];
    ik.mix += (mix[0] - ik.mix) * alpha;
    // The bend flips at a key; it does not blend.
    ik.bendDirection = int(valueAt(key, 1));
}

// --- stepped timelines -----------------------------------------------------------

int SteppedTimeline::keyAt(float time) const {
    const int count = int(times_.size());
    return std::clamp(firstAfter(times_.data(), count, 1, time) - 1, 0, count - 1);
}

void FlipTimeline::setFrame(int frame, float time, bool flip) {
    times_[std::size_t(frame)] = time;
    flips_[std::size_t(frame)] = flip;
}

void FlipTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float) const {
    if (times_.empty() || time < times_[0] || !validIndex(boneIndex, skeleton.getBones())) return;
    Bone& bone = skeleton.getBones()[std::size_t(boneIndex)];
    (flipY ? bone.flipY : bone.flipX) = flips_[std::size_t(keyAt(time))] != 0;
}

void AttachmentTimeline::setFrame(int frame, float time, const std::string& attachmentName) {
    times_[std::size_t(frame)] = time;
    names_[std::size_t(frame)] = attachmentName;
}

// A key changes the slot only when it is reached, so a slot cleared by hand stays clear until the next key.
void AttachmentTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event>* events,
                               float alpha) const {
    if (times_.empty() || !validIndex(slotIndex, skeleton.getSlots())) return;
    if (time < times_[0]) {
        if (lastTime > time) apply(skeleton, lastTime, FLT_MAX, events, alpha);
        return;
    }
    if (lastTime > time) lastTime = -1.f;
    const int key = keyAt(time);
    if (times_[std::size_t(key)] < lastTime) return;
    const std::string& name = names_[std::size_t(key)];
    Slot& slot = skeleton.getSlots()[std::size_t(slotIndex)];
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slotIndex, name));
}

void EventTimeline::setFrame(int frame, const Event& event) {
    times_[std::size_t(frame)] = event.time;
    events_[std::size_t(frame)] = event;
}

void EventTimeline::apply(Skeleton&, float lastTime, float time, std::vector<Event>* events, float) const {
    if (events) collect(lastTime, time, *events);
}

void EventTimeline::collect(float lastTime, float time, std::vector<Event>& events) const {
    if (times_.empty()) return;
    if (lastTime > time) {  // looped: the rest of the last loop, then the start of this one
        collect(lastTime, FLT_MAX, events);
        lastTime = -1.f;
    }
    const int count = int(times_.size());
    for (int i = firstAfter(times_.data(), count, 1, lastTime); i < count && times_[std::size_t(i)] <= time; ++i)
        events.push_back(events_[std::size_t(i)]);
}

void DrawOrderTimeline::setFrame(int frame, float time, std::vector<int> drawOrder) {
    times_[std::size_t(frame)] = time;
    orders_[std::size_t(frame)] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float) const {
    if (times_.empty() || time < times_[0]) return;
    std::vector<Slot>& slots = skeleton.getSlots();
    std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    if (int(slots.size()) != slotCount_) return;
    const std::vector<int>& order = orders_[std::size_t(keyAt(time))];
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = &slots[order.empty() ? i : std::size_t(order[i])];
}

// --- ffd -------------------------------------------------------------------------

void FfdTimeline::setFrame(int frame, float time, std::vector<float> vertices) {
    times_[std::size_t(frame)] = time;
    vertices_[std::size_t(frame)] = std::move(vertices);
}

void FfdTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event>*, float alpha) const {
    if (times_.empty() || time < times_[0] || !validIndex(slotIndex, skeleton.getSlots())) return;
    Slot& slot = skeleton.getSlots()[std::size_t(slotIndex)];
    if (slot.getAttachment() != attachment) return;
    const std::size_t n = vertices_[0].size();
    std::vector<float>& out = slot.attachmentVertices;
    if (out.size() != n) {
        out.assign(n, 0.f);
        alpha = 1.f;  // nothing to mix from
    }
    if (time >= times_.back()) {
        const std::vector<float>& last = vertices_.back();
        for (std::size_t i = 0; i < n; ++i) out[i] += (last[i] - out[i]) * alpha;
        return;
    }
    const auto [frame, percent] = place<1>(times_.data(), time);
    const std::vector<float>& from = vertices_[std::size_t(frame)];
    const std::vector<float>& to = vertices_[std::size_t(frame + 1)];
    for (std::size_t i = 0; i < n; ++i) {
        const float v = from[i] + (to[i] - from[i]) * percent;
        out[i] += (v - out[i]) * alpha;
    }
}

// --- animation -------------------------------------------------------------------

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {
    for (const auto& t : timelines_) {
        const Timeline* timeline = t.get();
        if (auto* e = dynamic_cast<const EventTimeline*>(timeline)) eventTimelines_.push_back(e);
        // Exact types only: a subclass may pose differently.
        const std::type_info& type = typeid(*timeline);
        if (type == typeid(RotateTimeline)) rotates_.push_back(static_cast<const RotateTimeline*>(timeline));
        else if (type == typeid(TranslateTimeline)) translates_.push_back(static_cast<const TranslateTimeline*>(timeline));
        else if (type == typeid(ScaleTimeline)) scales_.push_back(static_cast<const ScaleTimeline*>(timeline));
        else others_.push_back(timeline);
    }
}

// Every timeline waits for this time, so the division of the remainder is kept off that path:
// frames stay in the loop of the frame before or move on by one, and for the right whole count n,
// time - n * duration is exact in double (n * duration has at most 47 bits, and time lies within
// a factor of two of it) and is fmod's result.
inline float Animation::wrapped(float time) const {
    if (time == wrapIn_) return wrapOut_;
    wrapIn_ = time;
    if (time < duration_ && time >= 0.f) return wrapOut_ = time;
    const double x = time, y = duration_;
    if (time > 0.f && wrapLoops_ < 8388608.0) {
        for (double n = wrapLoops_; n <= wrapLoops_ + 1.0; n += 1.0) {
            const double rest = x - n * y;
            if (rest >= 0.0 && rest < y) {
                wrapLoops_ = n;
                return wrapOut_ = float(rest);
            }
        }
    }
    wrapOut_ = floatMod(time, duration_);
    wrapLoops_ = std::max(0.0, std::floor((x - double(wrapOut_)) / y + 0.5));
    return wrapOut_;
}

inline void Animation::wrap(float& lastTime, float& time, bool loop) const {
    if (!loop || duration_ <= 0.f) return;
    // This frame's last time is the time of the frame before, which the memo still holds.
    if (lastTime >= 0.f) lastTime = wrapped(lastTime);
    time = wrapped(time);
}

void Animation::mix(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events,
                    float alpha) const {
    wrap(lastTime, time, loop);
    Bone* bones = skeleton.getBones().data();
    const std::size_t boneCount = skeleton.getBones().size();
    for (const RotateTimeline* t : rotates_) t->poseBone(bones, boneCount, time, alpha);
    for (const TranslateTimeline* t : translates_) t->poseBone(bones, boneCount, time, alpha);
    for (const ScaleTimeline* t : scales_) t->poseBone(bones, boneCount, time, alpha);
    for (const Timeline* t : others_) t->apply(skeleton, lastTime, time, events, alpha);
}

void Animation::collectEvents(float lastTime, float time, bool loop, std::vector<Event>& events) const {
    wrap(lastTime, time, loop);
    for (const EventTimeline* t : eventTimelines_) t->collect(lastTime, time, events);
}

}  // namespace skeleton

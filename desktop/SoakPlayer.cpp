/*
 * Plays at random into a target, as a small state machine advanced once per frame. When idle and
 * past until_, startAction draws a weighted action; a touch leaves the machine in Holding or
 * Swiping, and beforeFrame later moves or lifts the finger and goes back to Idle. until_ is shared
 * by all the states as the time when the current one ends. Everything random comes from one seeded
 * generator, so adding or removing a single draw changes all that follows it.
 */
#include "SoakPlayer.h"

#include <algorithm>
#include <vector>

#include "SceneProbe.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace host {

namespace {

enum class Action { PartTap, Tap, Swipe, Press, Back, Pause, LongPause };

// How often a child does what, in parts of the whole. The long pauses (up to four minutes) let the
// three-minute incoming call and the ten-minute charger come.
struct Weighted {
    Action action;
    int weight;
};
// The weights add up to 100, so they read as percentages, but startAction sums them itself and a
// changed weight needs no change elsewhere.
constexpr Weighted kActions[] = {
    {Action::PartTap, 46}, {Action::Tap, 16}, {Action::Swipe, 10}, {Action::Press, 7},
    {Action::Back, 8},     {Action::Pause, 11}, {Action::LongPause, 2},
};

constexpr double kTapGap = 0.05;          // between two quick taps
constexpr double kShortPause[] = {0.3, 3.0};
constexpr double kLongPause[] = {20.0, 240.0};
constexpr double kPress[] = {1.0, 4.0};    // past the grown-ups' 3 s now and then
constexpr double kSwipe[] = {0.1, 0.5};

// An invisible node hides its whole subtree from the search. A skeleton that is not loaded is left
// out, but its children are still visited.
void collectSkeletons(engine::Node* node, std::vector<skeleton::SkeletonNode*>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* s = dynamic_cast<skeleton::SkeletonNode*>(node))
        if (s->isLoaded()) out.push_back(s);
    for (engine::Node* child : node->getChildren()) collectSkeletons(child, out);
}

}  // namespace

SoakPlayer::SoakPlayer(uint32_t seed, engine::Size size, ScriptTarget& target)
    : random_(seed), size_(size), target_(target) {}

double SoakPlayer::uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

engine::Vec2 SoakPlayer::anyPoint() {
    return engine::Vec2(float(uniform(0.0, size_.width)), float(uniform(0.0, size_.height)));
}

bool SoakPlayer::partPoint(engine::Vec2& out) {
    std::vector<skeleton::SkeletonNode*> nodes;
    collectSkeletons(shownScene(), nodes);
    if (nodes.empty()) return false;
    // A few tries: many slots show nothing at a given moment.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Picks the skeleton first and then the slot, so a skeleton with few slots is chosen as
        // often as one with many.
        const skeleton::SkeletonNode* node = nodes[random_() % nodes.size()];
        const auto& slots = node->getSkeletonData()->slots;
        if (slots.empty()) continue;
        std::string why;
        engine::Vec2 at;
        if (!slotCentreInWindow(*node, slots[random_() % slots.size()].name, at, why)) continue;
        // A part may lie outside the window, for instance while it slides in; a finger could not
        // reach it there.
        if (at.x < 0 || at.y < 0 || at.x > size_.width || at.y > size_.height) continue;
        // Written on success only: callers may put a fallback point in `out` beforehand and keep
        // it when no part is found.
        out = at;
        return true;
    }
    return false;
}

void SoakPlayer::startAction(double now) {
    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    int pick = int(random_() % unsigned(total));
    Action action = Action::Pause;
    // Walks the table, taking off the weights passed. A pick of 50 is not below 46, so 4 is left;
    // that is below the 16 of Tap, and Tap is chosen.
    for (const Weighted& w : kActions) {
        if (pick < w.weight) {
            action = w.action;
            break;
        }
        pick -= w.weight;
    }
    switch (action) {
        case Action::PartTap:
        case Action::Tap: {
            engine::Vec2 at;
            // A plain Tap does not look for a part at all. A PartTap that finds none falls back to
            // a random point and is counted as a plain tap.
            const bool onPart = action == Action::PartTap && partPoint(at);
            if (!onPart) at = anyPoint();
            ++(onPart ? counts_.partTaps : counts_.taps);
            target_.touchBegan(at);
            from_ = at;
            step_ = Step::Holding;
            until_ = now;  // lifted before the next frame
            return;
        }
        case Action::Press:
            ++counts_.presses;
            from_ = anyPoint();
            // About half the presses aim at a part; if none is found, from_ keeps the random point
            // set above.
            if (random_() % 2) partPoint(from_);
            target_.touchBegan(from_);
            step_ = Step::Holding;
            until_ = now + uniform(kPress[0], kPress[1]);
            return;
        case Action::Swipe:
            ++counts_.swipes;
            from_ = anyPoint();
            to_ = anyPoint();
            target_.touchBegan(from_);
            step_ = Step::Swiping;
            swipeStart_ = now;
            until_ = now + uniform(kSwipe[0], kSwipe[1]);
            return;
        case Action::Back:
            ++counts_.backs;
            target_.backKey();
            // step_ stays Idle for a back press and for the pauses, so until_ is simply the time
            // of the next action.
            until_ = now + uniform(kShortPause[0], kShortPause[1]);
            return;
        case Action::Pause:
            ++counts_.pauses;
            until_ = now + uniform(kShortPause[0], kShortPause[1]);
            return;
        case Action::LongPause:
            ++counts_.longPauses;
            until_ = now + uniform(kLongPause[0], kLongPause[1]);
            return;
    }
}

void SoakPlayer::beforeFrame(double now) {
    switch (step_) {
        case Step::Holding:
            if (now < until_) return;
            target_.touchEnded(from_);
            step_ = Step::Idle;
            until_ = now + kTapGap;
            return;
        case Step::Swiping: {
            const double span = until_ - swipeStart_;
            // The share of the way covered so far: a swipe from 10.0 to 10.4 is a quarter of the
            // way at 10.1. The cap at 1 matters for a frame that comes after the end, and a zero
            // span counts as finished.
            const float f = span > 0 ? float(std::min(1.0, (now - swipeStart_) / span)) : 1.f;
            const engine::Vec2 at(from_.x + (to_.x - from_.x) * f, from_.y + (to_.y - from_.y) * f);
            if (now < until_) {
                target_.touchMoved(at);
                return;
            }
            // Lifts exactly at the target, however late the frame comes, and not at the
            // interpolated point.
            target_.touchEnded(to_);
            step_ = Step::Idle;
            until_ = now + kTapGap;
            return;
        }
        case Step::Idle:
            if (now < until_) return;
            startAction(now);
            return;
    }
}

}  // namespace host

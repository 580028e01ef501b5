/*
 * Builds a skeleton node under the parent, plays one animation on it and lets the node remove
 * itself through its own actions, so the caller gets no handle to keep.
 */
#include "shell/PressSparkle.h"

#include "engine/Actions.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

void showPressSparkle(engine::Node* parent, const engine::Point& position, float scale, int z) {
    if (!parent) return;
    // The caller's scale multiplies the GUI scale: 0.6 under a GUI scale of 2 gives 1.2.
    skeleton::SkeletonNode* effect = createScrambledSkeleton("animations/skeleton.json", "animations/skeleton.atlas",
                                                             ViewSettings::getGuiScale() * scale);
    parent->addChild(effect, z);
    auto removeLater = [effect] {
        // The delay runs on the effect itself, so it needs no timer in the parent.
        effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create(true)));
    };
    skeleton::TrackEntry* entry = effect->setAnimation(0, "button_pressed", false);
    // Without the sparkle's skeleton no animation ever completes: the empty node goes all the same.
    if (entry)
        effect->setTrackCompleteListener(entry, [removeLater](int, int) { removeLater(); });
    else
        removeLater();
    effect->setPosition(position);
}

}  // namespace Game

// Fuzz target: skeleton JSON of any shape must load without crashing, and whatever loads must
// pose, animate and measure safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

namespace {

// Parsed on first use and shared by all inputs. It offers one upright and one rotated region, so
// input that names "square" or "turned" can reach both layouts.
const std::shared_ptr<skeleton::Atlas>& atlas() {
    static const std::shared_ptr<skeleton::Atlas> a = skeleton::Atlas::parse(
        "page.png\nsize: 16,16\nsquare\n  xy: 0, 0\n  size: 8, 8\nturned\n  rotate: true\n  xy: 8, 0\n  size: 8, 4\n",
        "", nullptr);
    return a;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    skeleton::SkeletonJson reader(atlas());
    std::shared_ptr<skeleton::SkeletonData> data = reader.readSkeletonData(text, "fuzz");
    if (!data) return 0;

    skeleton::Skeleton pose(*data);
    // Skins are applied one after another on the same pose, so switching between them is exercised
    // and the last one stays for the frames below.
    for (const auto& skin : data->skins) pose.setSkin(skin.get());
    skeleton::AnimationState state(*data);
    int track = 0;
    for (const auto& animation : data->animations) {
        // Animations are dealt over tracks 0 to 2, looping on even counts. The fourth (track = 3)
        // goes to track 0 without looping, on top of what the first put there.
        state.setAnimation(track % 3, animation.get(), track % 2 == 0);
        state.addAnimation(track % 3, animation.get(), false, 0.f);
        ++track;
    }
    // Clearing a track from inside its own completion callback changes the state while it is being
    // updated, which it has to survive.
    state.completeListener = [&](int t, int) { state.clearTrack(t); };
    float minX, minY, maxX, maxY;
    for (int frame = 0; frame < 4; ++frame) {
        state.update(0.37f);
        state.apply(pose);
        pose.updateWorldTransform();
        pose.getBounds(minX, minY, maxX, maxY);
    }
    pose.setToSetupPose();
    return 0;
}

// Every skeleton of the inventory, as generated into the asset folder, read by the game's runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/Renderer.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"

using assettest::strings;
using skeleton::SkeletonNode;

namespace {

constexpr float kCanvasW = 800.f, kCanvasH = 1600.f;
// Smallest side, in design units, of something a small child's finger is expected to hit.
constexpr float kFinger = 50.f;

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 < x0 || y1 < y0; }
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
    float cx() const { return (x0 + x1) / 2; }
    float cy() const { return (y0 + y1) / 2; }
    void add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        if (!b.empty()) add(b.x0, b.y0), add(b.x1, b.y1);
    }
    bool contains(float x, float y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};

std::string describe(const Box& b) {
    if (b.empty()) return "nothing";
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", b.x0, b.y0, b.x1, b.y1);
    return text;
}

SkeletonNode* load(const std::string& name) {
    return SkeletonNode::createWithScrambledFile(uint8_t(TOYPHONE_SCRAMBLE_KEY), "animations/" + name + ".json",
                                                 "animations/" + name + ".atlas");
}

// Setup pose of the skin (empty: the default skin), then the animation played from its start up to
// `time`, so that every attachment key up to then has been crossed.
void pose(SkeletonNode& node, const std::string& skin, const skeleton::Animation* animation, float time) {
    if (!skin.empty()) node.setSkin(skin);
    node.setToSetupPose();
    if (animation) animation->apply(*node.getSkeleton(), -1.f, time, false, nullptr);
    node.getSkeleton()->updateWorldTransform();
}

// Everything one draw submits, vertex by vertex.
std::vector<engine::Vertex> drawn(SkeletonNode& node, std::size_t* textured = nullptr) {
    engine::RecordingRenderer renderer;
    renderer.beginFrame(engine::Size(kCanvasW, kCanvasH), engine::Color4B::BLACK);
    node.draw(renderer, engine::AffineTransform::IDENTITY, engine::Color4B::WHITE);
    renderer.endFrame();
    if (textured) {
        *textured = 0;
        for (const auto& c : renderer.commands())
            if (c.kind == engine::RecordingRenderer::Command::Kind::Triangles && c.texture) *textured += c.indexCount / 3;
    }
    return renderer.vertices();
}

bool samePicture(const std::vector<engine::Vertex>& a, const std::vector<engine::Vertex>& b, float tolerance) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::fabs(a[i].x - b[i].x) > tolerance || std::fabs(a[i].y - b[i].y) > tolerance) return false;
        if (std::fabs(a[i].u - b[i].u) > 1e-4f || std::fabs(a[i].v - b[i].v) > 1e-4f) return false;
        if (std::abs(int(a[i].color.a) - int(b[i].color.a)) > 3 || std::abs(int(a[i].color.r) - int(b[i].color.r)) > 3 ||
            std::abs(int(a[i].color.g) - int(b[i].color.g)) > 3 || std::abs(int(a[i].color.b) - int(b[i].color.b)) > 3)
            return false;
    }
    return true;
}

// Where the slot's attachment is, when it shows (attachment present, not fully transparent).
Box slotBox(skeleton::Skeleton& sk, const skeleton::Slot& slot) {
    Box box;
    if (!slot.getAttachment() || slot.color.a * sk.color.a <= 0.01f) return box;
    static float world[2000];
    const int n = skeleton::computeWorldVertices(slot, world, 2000);
    for (int i = 0; i + 1 < n; i += 2) box.add(world[i], world[i + 1]);
    return box;
}

// What a hit test of the name finds: the slot of that name, else every slot on the bone of that name.
Box partBox(skeleton::Skeleton& sk, const std::string& name, bool isBone) {
    Box box;
    for (const skeleton::Slot& slot : sk.getSlots())
        if (isBone ? slot.getBone().getName() == name : slot.data.name == name) box.add(slotBox(sk, slot));
    return box;
}

struct Entry {
    std::string name;
    std::vector<std::string> skins, animations, slots, bones, looping;
};

std::vector<Entry> entries() {
    std::vector<Entry> out;
    const Json::Value inventory = assettest::inventory();
    for (const Json::Value& e : inventory["skeletons"])
        out.push_back({e["name"].asString(), strings(e["skins"]), strings(e["animations"]), strings(e["slots"]),
                       strings(e["bones"]), strings(e["looping"])});
    return out;
}

// Skins to look at: the listed ones, else the default skin.
std::vector<std::string> skinsOf(const Entry& e) { return e.skins.empty() ? std::vector<std::string>{""} : e.skins; }

class AssetSkeletons : public ::testing::Test {
protected:
    testsupport::Harness harness;
    assettest::AssetSearchPath paths;
    std::vector<Entry> list = entries();
    void SetUp() override { ASSERT_FALSE(list.empty()) << "no skeletons in the inventory"; }
};

}  // namespace

TEST_F(AssetSkeletons, EveryInventorySkeletonLoadsSilentlyWithEveryListedName) {
    for (const Entry& e : list) {
        SCOPED_TRACE(e.name);
        harness.clearLog();
        SkeletonNode* node = load(e.name);
        ASSERT_TRUE(node && node->isLoaded());
        for (const std::string& line : harness.logLines()) ADD_FAILURE() << "log: " << line;
        const auto& data = *node->getSkeletonData();
        for (const auto& s : e.skins) EXPECT_NE(data.findSkin(s), nullptr) << "skin " << s;
        for (const auto& a : e.animations) EXPECT_NE(data.findAnimation(a), nullptr) << "animation " << a;
        for (const auto& s : e.slots) EXPECT_NE(data.findSlot(s), nullptr) << "slot " << s;
        for (const auto& b : e.bones) EXPECT_NE(data.findBone(b), nullptr) << "bone " << b;
        for (const auto& a : e.looping)
            EXPECT_NE(std::find(e.animations.begin(), e.animations.end(), a), e.animations.end()) << "looping " << a;
    }
}

// Each skin shows textured triangles, and no two listed skins look the same.
TEST_F(AssetSkeletons, EverySkinDrawsItsOwnPictureInSetupPose) {
    for (const Entry& e : list) {
        SCOPED_TRACE(e.name);
        std::vector<std::vector<engine::Vertex>> pictures;
        for (const std::string& skin : skinsOf(e)) {
            SCOPED_TRACE("skin " + skin);
            SkeletonNode* node = load(e.name);
            ASSERT_TRUE(node && node->isLoaded());
            pose(*node, skin, nullptr, 0);
            std::size_t triangles = 0;
            pictures.push_back(drawn(*node, &triangles));
            EXPECT_GT(triangles, 0u);
            for (std::size_t i = 0; i + 1 < pictures.size(); ++i)
                EXPECT_FALSE(samePicture(pictures[i], pictures.back(), 0.5f)) << "same as skin " << skinsOf(e)[i];
        }
    }
}

// An animation that leaves the picture as it is would look broken to the child; a loop must end
// where it starts, or it jumps each time round.
TEST_F(AssetSkeletons, EveryAnimationMovesAndEveryLoopClosesOnItself) {
    for (const Entry& e : list) {
        SCOPED_TRACE(e.name);
        SkeletonNode* node = load(e.name);
        ASSERT_TRUE(node && node->isLoaded());
        const std::string skin = skinsOf(e).front();
        for (const std::string& name : e.animations) {
            SCOPED_TRACE("animation " + name);
            const skeleton::Animation* anim = node->getSkeletonData()->findAnimation(name);
            ASSERT_NE(anim, nullptr);
            const float d = anim->getDuration();
            EXPECT_GT(d, 0.f);
            pose(*node, skin, anim, 0);
            const auto start = drawn(*node);
            bool moves = false;
            for (int k = 1; k <= 8 && !moves; ++k) {
                pose(*node, skin, anim, d * float(k) / 8);
                moves = !samePicture(start, drawn(*node), 1.f);
            }
            EXPECT_TRUE(moves);
            if (std::find(e.looping.begin(), e.looping.end(), name) != e.looping.end()) {
                pose(*node, skin, anim, d);
                EXPECT_TRUE(samePicture(start, drawn(*node), 0.5f)) << "loop jumps at its end";
            }
        }
    }
}

// Listed slots that take no taps: the screens put another node on them (position and scale of
// their bone) or empty them.
const std::vector<std::pair<std::string, std::vector<std::string>>> kPlacementSlots = {
    {"chat_screen", {"massage1", "massage2", "massage3", "massage4", "gigi2", "gigi3"}},
    {"bubble_animal1", {"animal"}},
    {"bubble_animal2", {"animal"}},
    {"bubble_animal3", {"animal"}},
    {"calling_screen", {"numners"}},
};
// Slots a screen tests as one list: the button is hit through whichever of them shows.
const std::vector<std::vector<std::string>> kAlternateSlots = {{"next_hide", "next_normal"},
                                                               {"next_hide2", "next_normal2"}};

bool isPlacement(const std::string& skeletonName, const std::string& slot) {
    for (const auto& [name, slots] : kPlacementSlots)
        if (name == skeletonName && std::find(slots.begin(), slots.end(), slot) != slots.end()) return true;
    return false;
}

std::string groupOf(const std::string& slot) {
    for (const auto& group : kAlternateSlots)
        if (std::find(group.begin(), group.end(), slot) != group.end()) return group.front();
    return slot;
}

// The parts the screens hit-test, in the pose a screen waits for a tap (start of a looping
// animation, or the setup pose): shown, finger-sized, on the canvas, and not covering each other's
// centres (the first rectangle that contains a touch wins).
TEST_F(AssetSkeletons, HitTestedPartsAreFingerSizedAndApartWhereTheChildTaps) {
    for (const Entry& e : list) {
        if (e.slots.empty() && e.bones.empty()) continue;
        SCOPED_TRACE(e.name);
        SkeletonNode* node = load(e.name);
        ASSERT_TRUE(node && node->isLoaded());
        const auto& data = *node->getSkeletonData();
        const bool fullScreen = data.width == kCanvasW && data.height == kCanvasH;
        std::vector<const skeleton::Animation*> waits;
        for (const std::string& name : e.looping) waits.push_back(data.findAnimation(name));
        if (waits.empty()) waits.push_back(nullptr);

        struct Part {
            std::string name, group;
            bool isBone;
        };
        std::vector<Part> parts;
        for (const auto& s : e.slots)
            if (!isPlacement(e.name, s)) parts.push_back({s, groupOf(s), false});
        for (const auto& b : e.bones) parts.push_back({b, b, true});
        std::vector<std::string> tappable;
        for (const std::string& skin : skinsOf(e)) {
            for (const skeleton::Animation* wait : waits) {
                pose(*node, skin, wait, 0);
                std::vector<Box> boxes;
                for (const Part& p : parts) boxes.push_back(partBox(*node->getSkeleton(), p.name, p.isBone));
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const Box& b = boxes[i];
                    if (b.empty() || b.w() < kFinger || b.h() < kFinger) continue;
                    if (fullScreen && !(b.x0 >= -10 && b.y0 >= -10 && b.x1 <= kCanvasW + 10 && b.y1 <= kCanvasH + 10))
                        continue;
                    tappable.push_back(parts[i].group);
                    // Bones are separate keys; listed slots may be several pictures of one button.
                    if (!parts[i].isBone) continue;
                    for (std::size_t j = 0; j < parts.size(); ++j)
                        if (j != i && parts[j].isBone && boxes[j].contains(b.cx(), b.cy()))
                            ADD_FAILURE() << parts[j].name << " " << describe(boxes[j]) << " covers the centre of "
                                          << parts[i].name << " " << describe(b) << " (skin " << skin << ")";
                }
            }
        }
        for (const Part& p : parts)
            EXPECT_NE(std::find(tappable.begin(), tappable.end(), p.group), tappable.end())
                << (p.isBone ? "bone " : "slot ") << p.name << " is never a finger-sized part on the canvas";
    }
}

// A node put on a slot takes the bone's position and local scale: at the end of some animation (or
// in the setup pose) the bone must be on the canvas at about its natural size.
TEST_F(AssetSkeletons, PlacementSlotsCarryANodeAtANaturalSize) {
    for (const auto& [name, slots] : kPlacementSlots) {
        SCOPED_TRACE(name);
        SkeletonNode* node = load(name);
        ASSERT_TRUE(node && node->isLoaded());
        const auto& data = *node->getSkeletonData();
        const bool fullScreen = data.width == kCanvasW && data.height == kCanvasH;
        std::vector<std::pair<const skeleton::Animation*, float>> poses = {{nullptr, 0.f}};
        for (const auto& a : data.animations) poses.push_back({a.get(), a->getDuration()});
        for (const std::string& slotName : slots) {
            bool natural = false;
            for (const auto& [anim, time] : poses) {
                pose(*node, "", anim, time);
                const skeleton::Slot* slot = node->findSlot(slotName);
                ASSERT_NE(slot, nullptr) << slotName;
                const skeleton::Bone& bone = slot->getBone();
                const bool sized = bone.scaleX >= 0.5f && bone.scaleX <= 2.f && bone.scaleY >= 0.5f && bone.scaleY <= 2.f;
                const bool onCanvas = !fullScreen || (bone.worldX > 0 && bone.worldX < kCanvasW && bone.worldY > 0 &&
                                                      bone.worldY < kCanvasH);
                natural = natural || (sized && onCanvas);
            }
            EXPECT_TRUE(natural) << "slot " << slotName;
        }
    }
}

// Where a screen queues one animation after another, the second starts from the pose the first
// ends on; otherwise the picture jumps at the switch.
TEST_F(AssetSkeletons, QueuedAnimationsJoinWithoutAJump) {
    struct Case {
        const char* skeleton;
        const char* skin;
        const char* first;
        const char* then;
    } cases[] = {
        {"home_screen", "boy", "boy_entry", "boy_default"},
        {"dialer_screen", "keypad1", "in_animal", "default_animal"},
        {"dialer_screen", "keypad2", "in_balloon", "default_balloon"},
        {"dialer_screen", "keypad3", "in_squre", "default_square"},
        {"dialer_screen", "keypad4", "in_heart", "default_heart"},
        {"dialer_screen", "keypad5", "in_button", "default_button"},
        {"caller1_gigi", "", "enter", "default"},
        {"caller8_moo", "", "enter", "default"},
        {"message_keypad", "", "keypad1_sart", "keypad1_default"},
        {"message_keypad", "", "keypad2_next", "keypad2_default"},
        {"message_keypad", "", "keypad1_next", "keypad1_default"},
        {"message_keypad", "", "keypad1_previous", "keypad4_default"},
        {"message_keypad", "", "keypad3_previous", "keypad2_default"},
        {"battery_indicator", "", "entry", "default"},
        {"music_screen", "skin1", "enter", "default"},
        {"music_screen", "skin2", "popup_in", "popup_default"},
        {"Drum", "", "enter", "default"},
        {"Drum", "", "popup_in", "popup_default"},
        {"flute", "", "popup_in", "popup_default"},
        {"game_selection", "", "entry", "default"},
        {"lion", "", "head_tap", "default"},
        {"octopus", "", "top_swipe", "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skeleton) + " " + c.first + " then " + c.then);
        SkeletonNode* node = load(c.skeleton);
        ASSERT_TRUE(node && node->isLoaded());
        const auto* first = node->getSkeletonData()->findAnimation(c.first);
        const auto* then = node->getSkeletonData()->findAnimation(c.then);
        ASSERT_TRUE(first && then);
        pose(*node, c.skin, first, first->getDuration());
        const auto end = drawn(*node);
        pose(*node, c.skin, then, 0);
        EXPECT_TRUE(samePicture(end, drawn(*node), 2.f));
    }
}

// A blended full-screen picture costs a software renderer a whole frame's time; the full-screen
// skies must reach the renderer as opaque triangles.
TEST_F(AssetSkeletons, FullScreenBackgroundsDrawWithoutBlending) {
    for (const Entry& e : list) {
        if (e.name != "bg" && e.name != "splash_screen") continue;
        for (const std::string& skin : skinsOf(e)) {
            SCOPED_TRACE(e.name + " skin " + skin);
            SkeletonNode* node = load(e.name);
            ASSERT_TRUE(node && node->isLoaded());
            pose(*node, skin, nullptr, 0);
            engine::RecordingRenderer renderer;
            renderer.beginFrame(engine::Size(kCanvasW, kCanvasH), engine::Color4B::BLACK);
            node->draw(renderer, engine::AffineTransform::IDENTITY, engine::Color4B::WHITE);
            renderer.endFrame();
            ASSERT_FALSE(renderer.commands().empty());
            const auto& first = renderer.commands().front();
            EXPECT_EQ(first.blend, engine::BlendMode::Opaque);
            Box covered;
            for (std::size_t i = 0; i < first.vertexCount; ++i) {
                const engine::Vertex& v = renderer.vertices()[first.firstVertex + i];
                covered.add(v.x, v.y);
            }
            EXPECT_TRUE(covered.x0 <= 0 && covered.y0 <= 0 && covered.x1 >= kCanvasW && covered.y1 >= kCanvasH)
                << describe(covered);
        }
    }
}

// The missed-call screen scales its label by the world scale of the bone "missed_call" every
// frame: through the loop the label must pulse, yet stay about its own size.
TEST_F(AssetSkeletons, MissedCallLabelPulsesAtAboutItsSize) {
    SkeletonNode* node = load("calling_screen");
    ASSERT_TRUE(node && node->isLoaded());
    const auto* anim = node->getSkeletonData()->findAnimation("missed_call");
    ASSERT_NE(anim, nullptr);
    float low = 1e9f, high = -1e9f;
    for (int k = 0; k <= 40; ++k) {
        pose(*node, "default", anim, anim->getDuration() * float(k) / 40);
        const skeleton::Bone* bone = node->findBone("missed_call");
        ASSERT_NE(bone, nullptr);
        low = std::min(low, bone->worldScaleX);
        high = std::max(high, bone->worldScaleX);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.3f);
    EXPECT_GE(high - low, 0.05f);
}

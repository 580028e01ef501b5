// Reading atlases and skeleton JSON: field values, and bad input read as far as it goes.
#include <functional>

#include "SkeletonTestSupport.h"
#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;
using skeleton_test::LogCapture;
using skeleton_test::load;

namespace {

const char* kAtlas = R"(
first.png
size: 64,32
format: RGBA8888
filter: Linear,MipMapLinearLinear
repeat: x
flat
  rotate: false
  xy: 8, 4
  size: 16, 8
  orig: 20, 10
  offset: 1, 2
  index: -1
turned
  rotate: true
  xy: 32, 0
  size: 16, 8
  split: 1, 2, 3, 4
  pad: 5, 6, 7, 8
  index: 2
bogus: 1

second.png
size: 10,10
dot
  xy: 0, 0
  size: 10, 10
  pad: 1, 1, 1, 1
)";

}  // namespace

// Parses kAtlas once and checks each level in turn: pages, the upright region, the rotated region,
// then the two lines the parser gives up on.
TEST(SkeletonLoad, AtlasPagesRegionsAndTextureCoordinates) {
    LogCapture log;
    std::vector<std::string> requested;
    // The loader callback records the paths and returns no texture. Pages and regions are built
    // all the same, because the coordinates below are divided by the page's "size" line and not by
    // the size of a loaded image.
    auto atlas = Atlas::parse(kAtlas, "art", [&](const std::string& path) -> engine::Texture2D* {
        requested.push_back(path);
        return nullptr;
    });
    ASSERT_EQ(atlas->pages().size(), 2u);
    // One request per page, in file order, with the directory and a slash put in front of the page
    // name.
    EXPECT_EQ(requested, (std::vector<std::string>{"art/first.png", "art/second.png"}));
    const AtlasPage& first = *atlas->pages()[0];
    EXPECT_EQ(first.width, 64);
    // The first name on the "filter" line is for shrinking, the second for enlarging.
    EXPECT_EQ(first.minFilter, AtlasFilter::Linear);
    EXPECT_EQ(first.magFilter, AtlasFilter::MipMapLinearLinear);
    // "repeat: x" turns on repeating along u alone; v keeps clamping.
    EXPECT_EQ(first.uWrap, AtlasWrap::Repeat);
    EXPECT_EQ(first.vWrap, AtlasWrap::ClampToEdge);

    const AtlasRegion* flat = atlas->findRegion("flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->page, &first);
    EXPECT_EQ(flat->originalWidth, 20);
    EXPECT_EQ(flat->originalHeight, 10);
    EXPECT_FLOAT_EQ(flat->offsetX, 1);
    EXPECT_FLOAT_EQ(flat->offsetY, 2);
    // Pixels divided by the 64 x 32 page: the left edge is 8 / 64, and the right edge is (8 + 16)
    // / 64 = 24 / 64. Downwards it is 4 / 32 and (4 + 8) / 32.
    EXPECT_FLOAT_EQ(flat->u, 8.f / 64);
    EXPECT_FLOAT_EQ(flat->v, 4.f / 32);
    EXPECT_FLOAT_EQ(flat->u2, 24.f / 64);
    EXPECT_FLOAT_EQ(flat->v2, 12.f / 32);

    // Rotated: the footprint in the page is 8 wide and 16 high; orig defaults to the size.
    const AtlasRegion* turned = atlas->findRegion("turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotate);
    EXPECT_EQ(turned->index, 2);
    EXPECT_EQ(turned->originalWidth, 16);
    // The size 16 x 8 is swapped for the page, so the right edge is (32 + 8) / 64 and the bottom
    // edge is (0 + 16) / 32. originalWidth above keeps the unswapped 16.
    EXPECT_FLOAT_EQ(turned->u2, 40.f / 64);
    EXPECT_FLOAT_EQ(turned->v2, 16.f / 32);
    EXPECT_TRUE(turned->hasPads);
    EXPECT_EQ(turned->splits[3], 4);
    EXPECT_EQ(turned->pads[0], 5);

    // A pad without a split, and an unknown key, are logged with their line and skipped.
    const AtlasRegion* dot = atlas->findRegion("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->page, atlas->pages()[1].get());
    EXPECT_FALSE(dot->hasPads);
    // The region fills its page, 10 / 10, so the ignored pad line did not disturb the fields read
    // before it.
    EXPECT_FLOAT_EQ(dot->u2, 1.f);
    EXPECT_TRUE(log.contains("Atlas: line 21 ignored: bogus: 1"));
    EXPECT_TRUE(log.contains("Atlas: line 28 ignored: pad: 1, 1, 1, 1"));
    // Exactly the two lines above: nothing else in the atlas text may cause a message.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

// Runs both mesh types over an upright and a rotated region, since each type keeps its own uvs and
// both must map them into the page in the same way.
TEST(SkeletonLoad, MeshTextureCoordinatesFollowTheirRegion) {
    auto atlas = Atlas::parse(kAtlas, "", nullptr);
    // Image corners top-left, top-right, bottom-left (v down). A rotated region lies a quarter
    // turn counter-clockwise in its page: the image's top-left sits at the footprint's bottom-left.
    struct Case {
        const char* region;
        // Three u, v pairs in page coordinates, in the order of the "uvs" list in the JSON below.
        std::vector<float> expected;
    };
    // The flat region spans 0.125 to 0.375 both ways, so image point (1, 0) becomes (0.375,
    // 0.125). The turned one spans u 0.5 to 0.625 and v 0 to 0.5 with the axes exchanged: moving
    // right in the image lowers v, so (1, 0) becomes (0.5, 0), and moving down raises u, so (0, 1)
    // becomes (0.625, 0.5).
    const Case cases[] = {
        {"flat", {0.125f, 0.125f, 0.375f, 0.125f, 0.125f, 0.375f}},
        {"turned", {0.5f, 0.5f, 0.5f, 0.f, 0.625f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        for (const char* type : {"mesh", "skinnedmesh"}) {
            SCOPED_TRACE(type);
            // The same triangle in two layouts. A plain mesh lists x, y pairs. A skinned one
            // lists, per vertex, the number of bones and then bone index, x, y and weight for
            // each, so "1, 0, 1, 0, 1" is one bone, bone 0, point (1, 0), weight 1.
            const std::string vertices = std::string(type) == "mesh" ? "[0, 0, 1, 0, 0, 1]"
                                                                      : "[1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1]";
            auto data = load(std::string(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
                "skins": {"default": {"s": {"m": {"type": ")") + type + R"(", "path": ")" + c.region +
                                 R"(", "vertices": )" + vertices +
                                 R"(, "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]}}}}})",
                             atlas);
            ASSERT_TRUE(data);
            const Attachment* a = data->defaultSkin->getAttachment(0, "m");
            ASSERT_NE(a, nullptr);
            // The cast has to follow the "type" written into the JSON, because each class holds a
            // uvs member of its own.
            const std::vector<float>& uvs = std::string(type) == "mesh"
                                                ? static_cast<const MeshAttachment*>(a)->uvs
                                                : static_cast<const SkinnedMeshAttachment*>(a)->uvs;
            // Stops here on a wrong length, as the loop below indexes expected by the size of uvs.
            ASSERT_EQ(uvs.size(), c.expected.size());
            for (std::size_t i = 0; i < uvs.size(); ++i) EXPECT_NEAR(uvs[i], c.expected[i], 1e-6f) << "float " << i;
        }
    }
}

// Loads with a scale of 2 to separate the lengths and positions that are multiplied from the
// angles, factors and colours that are not. Fields left out of the JSON show their defaults.
TEST(SkeletonLoad, FieldsDefaultsAndTheLoadScale) {
    auto data = load(R"({
      "skeleton": {"hash": "h", "spine": "2.1.27", "width": 10, "height": 20},
      "bones": [{"name": "root", "length": 3, "x": 1, "y": 2},
                {"name": "arm", "parent": "root", "rotation": 30, "scaleX": 2, "inheritScale": false, "flipY": true}],
      "slots": [{"name": "s", "bone": "arm", "color": "80ff0040", "attachment": "r"}],
      "skins": {"default": {"s": {"r": {"name": "real", "x": 4, "width": 6},
                                  "m": {"type": "mesh", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1],
                                        "triangles": [0, 1, 2], "hull": 3}}}},
      "events": {"hit": {"int": 4, "float": 0.5, "string": "x"}}})",
                     nullptr, 2.f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->version, "2.1.27");
    const BoneData& root = data->bones[0];
    // 3 in the file times the load scale of 2; x and y double in the same way.
    EXPECT_FLOAT_EQ(root.length, 6);
    EXPECT_FLOAT_EQ(root.x, 2);
    EXPECT_FLOAT_EQ(root.y, 4);
    EXPECT_TRUE(root.inheritRotation);
    const BoneData& arm = data->bones[1];
    // A parent is stored as an index into bones, and root is at 0.
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.rotation, 30);  // angles and scales are not scaled
    EXPECT_FLOAT_EQ(arm.scaleX, 2);
    // Only scaleX is given, so scaleY shows the default of 1.
    EXPECT_FLOAT_EQ(arm.scaleY, 1);
    EXPECT_FALSE(arm.inheritScale);
    EXPECT_TRUE(arm.flipY);
    const SlotData& slot = data->slots[0];
    // The colour is four hex pairs in the order r, g, b, a: 80 is 128 and 40 is 64, each divided
    // by 255.
    EXPECT_NEAR(slot.color.r, 128 / 255.f, 1e-6f);
    EXPECT_NEAR(slot.color.a, 64 / 255.f, 1e-6f);
    EXPECT_FALSE(slot.additive);

    // The key files the attachment; its own name and path default to the key.
    auto* r = static_cast<RegionAttachment*>(data->defaultSkin->getAttachment(0, "r"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getName(), "real");
    // With no "path" given, the path comes from the name "real" and not from the key "r".
    EXPECT_EQ(r->part.path, "real");
    EXPECT_FLOAT_EQ(r->x, 8);
    EXPECT_FLOAT_EQ(r->width, 12);
    // The default is scaled like a given value: 32 * 2 = 64.
    EXPECT_FLOAT_EQ(r->height, 64);  // 32 by default
    const Attachment* m = data->defaultSkin->getAttachment(0, "m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(int(m->getType()), 2);
    // Element 2 is the x of the second vertex, 1 in the file, doubled by the scale.
    EXPECT_EQ(static_cast<const MeshAttachment*>(m)->vertices[2], 2);

    const EventData* hit = data->findEvent("hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->intValue, 4);
    EXPECT_FLOAT_EQ(hit->floatValue, 0.5f);
    EXPECT_EQ(hit->stringValue, "x");
}

// Each case holds one fault. The reader must log it once, count it once, not throw, and keep
// whatever else it could read.
TEST(SkeletonLoad, BadInputIsLoggedOnceAndReadAsFarAsItGoes) {
    // A single 4 x 4 region named "here", which the cases use as a path when the missing region is
    // not the fault being tested.
    static const std::shared_ptr<const Atlas> atlas = Atlas::parse("p.png\nsize: 4,4\nhere\n  xy: 0, 0\n  size: 4, 4\n",
                                                                   "", nullptr);
    struct Case {
        const char* name;
        std::string json;
        const char* logged;  // part of the one log line
        // Gets null when the input yields no skeleton at all, as with an array at the top level.
        std::function<void(const SkeletonData*)> check;
    };
    // The faults fall into three groups by what survives. Text that is no JSON object gives null;
    // a bad item, such as a slot or a mesh, is dropped alone; a bad field falls back to its
    // default while its neighbours are still read.
    const Case cases[] = {
        {"malformed", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}], "slots": [{"na)",
         "test: malformed JSON", [](const SkeletonData* d) { EXPECT_EQ(d->bones.size(), 2u); }},
        {"not an object", "[1, 2]", "not a JSON object", [](const SkeletonData* d) { EXPECT_EQ(d, nullptr); }},
        {"deep nesting", std::string(100000, '['), "unreadable JSON",
         [](const SkeletonData* d) { EXPECT_EQ(d, nullptr); }},
        {"wrong type", R"({"bones": [{"name": "root", "x": "far", "y": 3}]})", "bone 'root': 'x' should be a finite number",
         [](const SkeletonData* d) {
             // The bad x falls back to 0, and y, which comes after it, is still read.
             EXPECT_FLOAT_EQ(d->bones[0].x, 0);
             EXPECT_FLOAT_EQ(d->bones[0].y, 3);
         }},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "parent 'b' is not an earlier bone", [](const SkeletonData* d) { EXPECT_EQ(d->bones.size(), 1u); }},
        {"slot without bone",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "lost", "bone": "ghost"}, {"name": "ok", "bone": "root"}]})",
         "slot 'lost': bone 'ghost' not found", [](const SkeletonData* d) {
             ASSERT_EQ(d->slots.size(), 1u);
             // The dropped slot leaves no gap: "ok" is second in the file but gets index 0, so
             // indexes keep matching positions in slots.
             EXPECT_EQ(d->slots[0].index, 0);
         }},
        {"unknown attachment type",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"odd": {"type": "hologram"}, "fine": {"path": "here"}}}}})",
         "unknown type 'hologram'", [](const SkeletonData* d) {
             EXPECT_EQ(d->defaultSkin->getAttachment(0, "odd"), nullptr);
             EXPECT_NE(d->defaultSkin->getAttachment(0, "fine"), nullptr);
         }},
        {"region missing from the atlas",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "gone"}],
             "skins": {"default": {"s": {"gone": {"width": 5, "height": 5}}}}})",
         "region 'gone' not found in the atlas", [](const SkeletonData* d) {
             // Kept without a region: it still has a size for hit tests and bounds.
             auto* r = static_cast<const RegionAttachment*>(d->defaultSkin->getAttachment(0, "gone"));
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->part.region, nullptr);
             // The corner offset comes from the attachment's own size: centred on 0 with width 5,
             // its right edge is at 5 / 2 = 2.5.
             EXPECT_FLOAT_EQ(r->offset[RegionAttachment::TRX], 2.5f);
         }},
        {"triangle out of range",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"m": {"type": "mesh", "path": "here", "vertices": [0, 0, 1, 1],
                                              "uvs": [0, 0, 1, 1], "triangles": [0, 1, 2]}}}}})",
         "triangle index 2 out of range",
         [](const SkeletonData* d) { EXPECT_EQ(d->defaultSkin->getAttachment(0, "m"), nullptr); }},
        {"weights name a missing bone",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
             "skins": {"default": {"s": {"m": {"type": "skinnedmesh", "path": "here", "vertices": [1, 7, 0, 0, 1],
                                              "uvs": [0, 0], "triangles": []}}}}})",
         "weighted vertex list does not match",
         [](const SkeletonData* d) { EXPECT_EQ(d->defaultSkin->getAttachment(0, "m"), nullptr); }},
        {"timeline of a missing bone",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {
             "ghost": {"rotate": [{"time": 0, "angle": 1}]},
             "root": {"rotate": [{"time": 0, "angle": 1}, {"time": 2, "angle": 5}]}}}}})",
         "animation 'a': bone 'ghost' not found", [](const SkeletonData* d) {
             ASSERT_NE(d->findAnimation("a"), nullptr);
             // The timeline for root is kept, and its last key at time 2 sets the duration.
             EXPECT_FLOAT_EQ(d->findAnimation("a")->getDuration(), 2);
         }},
        {"curve of a wrong kind",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {
             "root": {"translate": [{"time": 0, "x": 1, "curve": "wobbly"}, {"time": 1, "x": 3}]}}}}})",
         "'curve' should be", [](const SkeletonData* d) { EXPECT_NE(d->findAnimation("a"), nullptr); }},
        {"bones of a wrong kind", R"({"bones": {"root": {}}, "slots": []})", "test: 'bones' should be an array",
         [](const SkeletonData* d) { EXPECT_TRUE(d->bones.empty()); }},
        {"animation slots of a wrong kind", R"({"bones": [{"name": "root"}], "animations": {"a": {"slots": [],
             "bones": {"root": {"rotate": [{"time": 1, "angle": 5}]}}}}})",
         "animation 'a': 'slots' should be an object",
         [](const SkeletonData* d) { EXPECT_FLOAT_EQ(d->findAnimation("a")->getDuration(), 1); }},
        {"draw order offset past the integers",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}],
             "animations": {"a": {"drawOrder": [{"time": 0, "offsets": [{"slot": "b", "offset": 2147483647}]}]}}})",
         "offset of slot 'b' ignored", [](const SkeletonData* d) {
             Skeleton skeleton(*d);
             // The step runs from -1 to 0 so that it takes in the key at time 0.
             d->findAnimation("a")->apply(skeleton, -1, 0, false, nullptr);
             // Slot b starts at position 1. Adding 2147483647 to that would overflow an int, so
             // the offset has to be rejected before it is added, and b stays where it was.
             EXPECT_EQ(skeleton.getDrawOrder()[1]->getName(), "b");
         }},
        {"number too large for a float", R"({"bones": [{"name": "root", "x": 1e300, "y": 3}]})",
         "bone 'root': 'x' should be a finite number", [](const SkeletonData* d) {
             // 1e300 is a valid double but is beyond the float range of about 3.4e38. It is
             // treated like a value of the wrong type, so no infinity gets into the pose.
             EXPECT_FLOAT_EQ(d->bones[0].x, 0);
             EXPECT_FLOAT_EQ(d->bones[0].y, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A new reader for each case, so the problem count below starts from zero.
        SkeletonJson reader(atlas);
        std::shared_ptr<SkeletonData> data;
        // data is declared outside because the macro puts its statement in a block of its own.
        EXPECT_NO_THROW(data = reader.readSkeletonData(c.json, "test"));
        // Stops the test on a wrong count, since the checks after it read lines[0]. The message
        // handles the empty list for the same reason.
        ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_TRUE(log.contains("SkeletonJson: ")) << log.lines[0];
        EXPECT_TRUE(log.contains(c.logged)) << log.lines[0];
        EXPECT_EQ(reader.getProblemCount(), 1);
        c.check(data.get());
        if (data) {
            // Whatever loaded can be posed and measured.
            Skeleton skeleton(*data);
            skeleton.updateWorldTransform();
            float a, b, e, f;
            skeleton.getBounds(a, b, e, f);
        }
    }
}

// Repeated faults are grouped by kind, so a badly broken file cannot flood the log, while the
// problem count still takes in each one. Both the skeleton reader and the atlas parser are
// checked.
TEST(SkeletonLoad, ManyFaultsOfOneKindGiveOneLineWithTheirCount) {
    // A skeleton whose 150 bones all have a bad x, and whose slots name a missing bone.
    std::string json = R"({"bones": [{"name": "root"})";
    // Bones b0 to b149 have a text where x needs a number. Each is kept with its default, so they
    // give 150 faults of one kind.
    for (int i = 0; i < 150; ++i) json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "root", "x": "bad"})";
    json += R"(], "slots": [{"name": "s1", "bone": "nope"}, {"name": "s2", "bone": "gone"}]})";
    {
        SkeletonJson reader(Atlas::parse(kAtlas, "", nullptr));
        // Starts after the atlas is parsed, because kAtlas has two ignored lines of its own that
        // would otherwise be among the lines compared below.
        LogCapture log;
        ASSERT_NE(reader.readSkeletonData(json, "many.json"), nullptr);
        // 150 bones with a bad x and 2 slots without a bone.
        EXPECT_EQ(reader.getProblemCount(), 152) << "every fault still counts";
        // Each group is logged with the text of its first fault. The two slot faults share a line
        // although they name different slots and bones, so grouping goes by the kind of fault and
        // not by the finished message.
        EXPECT_EQ(log.lines, (std::vector<std::string>{
                                 "SkeletonJson: many.json: bone 'b0': 'x' should be a finite number (and 149 more like it)",
                                 "SkeletonJson: many.json: slot 's1': bone 'nope' not found (and 1 more like it)"}));
    }
    // An atlas with a bad value on each of 300 regions, and one unknown key.
    std::string atlasText = "\npage.png\nsize: 64, 64\n";
    for (int i = 0; i < 300; ++i) atlasText += "r" + std::to_string(i) + "\n  xy: nope\n  size: 1, 1\n";
    atlasText += "  bogus: 1\n";
    LogCapture log;
    auto atlas = Atlas::parse(atlasText, "", nullptr, "many.atlas");
    ASSERT_NE(atlas, nullptr);
    // 300 bad "xy" lines and the unknown key.
    EXPECT_EQ(atlas->getProblemCount(), 301);
    // Atlas faults are grouped by key, so "bogus" has its own line. The last region, r299, starts
    // at 4 + 3 * 299 = 901 and ends at 903, which puts "bogus" on 904.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Atlas: many.atlas: line 5 ignored: xy: nope (and 299 more 'xy' lines)",
                                                   "Atlas: many.atlas: line 904 ignored: bogus: 1"}));
}

// Applies the same key twice and expects the first bytes back, for empty text, ordinary text,
// bytes that are not text, and a key of 0.
TEST(SkeletonLoad, ScrambleIsItsOwnInverse) {
    struct Case {
        std::string bytes;
        uint8_t key;
    };
    // The length 3 is passed because the bytes begin with a zero, at which a string made from the
    // literal alone would end. The last byte equals the key, so it also covers a byte that becomes
    // zero.
    for (const Case& c : {Case{"", 90}, Case{"{\"bones\": []}", 90}, Case{std::string("\x00\xff\x5a", 3), 0x5a},
                          Case{"plain", 0}}) {
        std::string bytes = c.bytes;
        unscramble(bytes, c.key);
        // XOR with 0 changes nothing and empty text has no first byte, so these two cases skip the
        // check that the bytes differ.
        if (c.key != 0 && !c.bytes.empty()) {
            EXPECT_NE(bytes, c.bytes);
            // The casts keep the comparison unsigned. A plain char may be negative for bytes from
            // 0x80 up.
            EXPECT_EQ(uint8_t(bytes[0]), uint8_t(uint8_t(c.bytes[0]) ^ c.key));
        }
        unscramble(bytes, c.key);
        EXPECT_EQ(bytes, c.bytes);
    }
}

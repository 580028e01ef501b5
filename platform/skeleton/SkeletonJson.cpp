/*
 * Turns skeleton JSON, given as text or as a XOR-ed file, into a SkeletonData. The file path
 * decodes the bytes and hands them to the text path, which parses them and lets a
 * JsonSkeletonReader fill the object. The reader works in dependency order: bones first, then the
 * constraints and slots that name bones, the skins that name slots, the events, and last the
 * animations that refer to all of these. Names become positions in the vectors filled so far, so
 * that order must stay. Faults are gathered in one Problems object, whose count is kept for the
 * caller.
 */
#include "skeleton/SkeletonJson.h"

#include <json/json.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/JsonSkeletonReader.h"

namespace skeleton {

void unscramble(std::string& bytes, uint8_t key) {
    // XOR with 0 changes nothing, so the pass is skipped. With key 0x20, byte 0x7B becomes 0x5B,
    // and a second pass brings 0x7B back.
    if (key == 0) return;
    for (char& c : bytes) c = char(uint8_t(c) ^ key);
}

bool readWholeFile(const std::string& path, std::string& out) {
    // Binary mode stops newline translation, which would alter scrambled bytes that happen to look
    // like line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file gets past this test and returns true with empty output, so a caller that needs
    // content must check for it. On failure `out` keeps its old value.
    if (in.bad()) return false;
    out = buffer.str();
    return true;
}

std::shared_ptr<SkeletonData> SkeletonJson::readScrambledFile(const std::string& path, uint8_t key) {
    std::string bytes;
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(path);
    // The tests run left to right, so no open is tried on an unresolved path. An empty file counts
    // as unreadable too.
    if (fullPath.empty() || !readWholeFile(fullPath, bytes) || bytes.empty()) {
        error_ = "Unable to read skeleton file: " + path;
        // No Problems object exists yet on this path, so the count is set by hand.
        problems_ = 1;
        engine::log("SkeletonJson: %s", error_.c_str());
        return nullptr;
    }
    unscramble(bytes, key);
    // Passes the path the caller gave, not the resolved one, so log lines show the name used in
    // the request.
    return readSkeletonData(bytes, path);
}

std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json, const std::string& source) {
    // Clears the error of an earlier read. From here on it is set just where null is returned;
    // partial reads show up in the problem count alone.
    error_.clear();
    Problems problems(source);
    Json::Value root;
    std::string errors;
    const engine::JsonRead read = engine::readJson(json, root, errors);
    if (read == engine::JsonRead::Unreadable) {
        error_ = "unreadable JSON: " + errors;
        problems.report("%s", error_.c_str());
        problems_ = problems.count();
        return nullptr;
    }
    if (read == engine::JsonRead::Malformed) {
        // The parser may list several errors, one per line, and the first is enough for the log.
        // With no line break, find gives npos and substr takes the whole text.
        const std::string first = errors.substr(0, errors.find('\n'));
        problems.report("malformed JSON, reading what parsed: %s", first.c_str());
        problems.quiet();
    }
    // Also catches malformed text from which no object could be recovered.
    if (!root.isObject()) {
        error_ = "not a skeleton: the document is not a JSON object";
        problems.report("%s", error_.c_str());
        problems_ = problems.count();
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->atlas = atlas_;
    try {
        // The reader borrows the atlas as a plain pointer, which may be null, and fills *data in
        // place. That is why an exception half-way still leaves the parts read before it.
        JsonSkeletonReader(atlas_.get(), scale_, problems).read(root, *data);
    } catch (const std::exception& e) {
        // Only reachable through a jsoncpp accessor we did not guard; keep what was read.
        problems.report("stopped reading: %s", e.what());
    }
    problems_ = problems.count();
    return data;
}

// --- structure -------------------------------------------------------------------

namespace {

std::string quoted(const char* kind, const std::string& name) { return std::string(kind) + " '" + name + "'"; }

// A whole number in [0, limit) stored as a float.
bool asIndex(float value, int limit, int& out) {
    // Written as a negated range test so that NaN fails as well. It must come before the cast,
    // since converting an out-of-range float to int is undefined.
    if (!(value >= 0.f && value < float(limit))) return false;
    out = int(value);
    // Converting back exposes a fraction: 2.5 becomes 2, which differs, so it is refused. `out`
    // has been written by then and must be ignored on false.
    return float(out) == value;
}

}  // namespace

// Tells an absent section from a wrong one: null is passed over silently, another mismatch is
// reported, and both give false. A kind other than arrayValue is checked as an object.
bool JsonSkeletonReader::given(const Json::Value& value, Json::ValueType kind, const std::string& what) {
    if (value.isNull()) return false;
    const bool array = kind == Json::arrayValue;
    if (array ? value.isArray() : value.isObject()) return true;
    problems_.report("%s should be %s", what.c_str(), array ? "an array" : "an object");
    return false;
}

void JsonSkeletonReader::read(const Json::Value& root, SkeletonData& data) {
    // Set before the sections are read, because the methods below resolve names through data_ and
    // append to it.
    data_ = &data;
    const Fields skeleton(member(root, "skeleton"), problems_, "skeleton");
    data.hash = skeleton.string("hash", "");
    data.version = skeleton.string("spine", "");
    data.width = skeleton.number("width", 0.f);
    data.height = skeleton.number("height", 0.f);
    readBones(member(root, "bones"));
    readIk(member(root, "ik"));
    readSlots(member(root, "slots"));
    readSkins(member(root, "skins"));
    readEvents(member(root, "events"));
    readAnimations(member(root, "animations"));
}

// Appends bones in file order and resolves a parent among those already accepted. A parent
// therefore has a smaller index than its child, and dropping a bone also drops the descendants
// that name it.
void JsonSkeletonReader::readBones(const Json::Value& list) {
    if (!given(list, Json::arrayValue, "'bones'")) return;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& map = list[i];
        const Fields f(map, problems_, "bone #" + std::to_string(i));
        if (!map.isObject()) {
            problems_.report("bone #%u is not an object", i);
            continue;
        }
        BoneData bone;
        bone.name = f.string("name", "");
        if (bone.name.empty()) {
            problems_.report("bone #%u has no name", i);
            continue;
        }
        // A second Fields over the same object, so that later problems name the bone instead of
        // its position in the list.
        const Fields b(map, problems_, quoted("bone", bone.name));
        // Without this key the parent stays -1 and the bone is a root. A name that is given but
        // unknown drops the bone rather than turning it into a root.
        if (b.has("parent")) {
            const std::string parent = b.string("parent", "");
            bone.parent = data_->findBoneIndex(parent);
            if (bone.parent < 0) {
                problems_.report("bone '%s': parent '%s' is not an earlier bone", bone.name.c_str(), parent.c_str());
                continue;
            }
        }
        // Counts accepted bones, not list positions, so that bones[k].index is k. If entry 1 was
        // dropped, entry 2 gets index 1.
        bone.index = int(data_->bones.size());
        // Length and position take the scale; the rotation and scale factors below do not. With
        // scale_ 0.5, a length of 100 becomes 50.
        bone.length = b.number("length", 0.f) * scale_;
        bone.x = b.number("x", 0.f) * scale_;
        bone.y = b.number("y", 0.f) * scale_;
        bone.rotation = b.number("rotation", 0.f);
        bone.scaleX = b.number("scaleX", 1.f);
        bone.scaleY = b.number("scaleY", 1.f);
        bone.inheritScale = b.boolean("inheritScale", true);
        bone.inheritRotation = b.boolean("inheritRotation", true);
        bone.flipX = b.boolean("flipX", false);
        bone.flipY = b.boolean("flipY", false);
        data_->bones.push_back(std::move(bone));
    }
}

void JsonSkeletonReader::readIk(const Json::Value& list) {
    if (!given(list, Json::arrayValue, "'ik'")) return;
    for (const Json::Value& map : list) {
        const Fields f(map, problems_, "ik constraint");
        IkConstraintData ik;
        ik.name = f.string("name", "");
        const Fields c(map, problems_, quoted("ik constraint", ik.name));
        const Json::Value& bones = c.get("bones");
        // The flag collects faults while the loop goes on. A -1 may enter ik.bones meanwhile, but
        // the whole constraint is then dropped below, so stored constraints hold valid indices.
        bool ok = bones.isArray() && (bones.size() == 1 || bones.size() == 2);
        for (const Json::Value& b : bones) {
            const int index = b.isString() ? data_->findBoneIndex(b.asString()) : -1;
            if (index < 0) ok = false;
            ik.bones.push_back(index);
        }
        ik.target = data_->findBoneIndex(c.string("target", ""));
        if (!ok || ik.target < 0) {
            problems_.report("%s: needs one or two known bones and a known target", c.what().c_str());
            continue;
        }
        // The boolean is kept as a sign: true or missing gives 1, false gives -1. The animation
        // keys for constraints use the same form.
        ik.bendDirection = c.boolean("bendPositive", true) ? 1 : -1;
        ik.mix = c.number("mix", 1.f);
        data_->ikConstraints.push_back(std::move(ik));
    }
}

void JsonSkeletonReader::readSlots(const Json::Value& list) {
    if (!given(list, Json::arrayValue, "'slots'")) return;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& map = list[i];
        const Fields f(map, problems_, "slot #" + std::to_string(i));
        SlotData slot;
        slot.name = f.string("name", "");
        if (slot.name.empty()) {
            problems_.report("slot #%u has no name", i);
            continue;
        }
        const Fields s(map, problems_, quoted("slot", slot.name));
        const std::string bone = s.string("bone", "");
        slot.bone = data_->findBoneIndex(bone);
        // Dropping a slot has a later effect: skin and animation data that name it will be
        // reported as referring to an unknown slot.
        if (slot.bone < 0) {
            problems_.report("slot '%s': bone '%s' not found", slot.name.c_str(), bone.c_str());
            continue;
        }
        // The position among accepted slots is also the slot's place in the setup draw order, from
        // which readDrawOrder counts its offsets.
        slot.index = int(data_->slots.size());
        slot.color = s.color("color");
        slot.attachmentName = s.string("attachment", "");
        slot.additive = s.boolean("additive", false);
        data_->slots.push_back(std::move(slot));
    }
}

// Builds a skin completely before storing it. A skin of the wrong shape is dropped whole, while a
// bad slot or attachment costs just that part.
void JsonSkeletonReader::readSkins(const Json::Value& skins) {
    if (!given(skins, Json::objectValue, "'skins'")) return;
    for (auto it = skins.begin(); it != skins.end(); ++it) {
        const std::string skinName = it.name();
        auto skin = std::make_unique<Skin>(skinName);
        const Json::Value& slots = *it;
        if (!slots.isObject()) {
            problems_.report("skin '%s' should be an object", skinName.c_str());
            continue;
        }
        for (auto s = slots.begin(); s != slots.end(); ++s) {
            const int slotIndex = data_->findSlotIndex(s.name());
            if (slotIndex < 0) {
                problems_.report("skin '%s': slot '%s' not found", skinName.c_str(), s.name().c_str());
                continue;
            }
            if (!s->isObject()) {
                problems_.report("skin '%s': slot '%s' should be an object", skinName.c_str(), s.name().c_str());
                continue;
            }
            // The skin files the attachment under its JSON key, even if the attachment carries a
            // different name of its own. A null result has no entry in the skin.
            for (auto a = s->begin(); a != s->end(); ++a)
                if (auto attachment = readAttachment(*a, a.name(), slotIndex))
                    skin->addAttachment(slotIndex, a.name(), std::move(attachment));
        }
        // Taken before the move below empties `skin`. The pointer stays good because moving a
        // unique_ptr does not move the Skin it owns.
        if (skinName == "default") data_->defaultSkin = skin.get();
        data_->skins.push_back(std::move(skin));
    }
}

// The values stored here are the defaults for event keys that leave a value out. Those keys also
// point into data_->events, so the list has to be complete before animations are read.
void JsonSkeletonReader::readEvents(const Json::Value& events) {
    if (!given(events, Json::objectValue, "'events'")) return;
    for (auto it = events.begin(); it != events.end(); ++it) {
        const Fields f(*it, problems_, quoted("event", it.name()));
        EventData e;
        e.name = it.name();
        e.intValue = f.integer("int", 0);
        e.floatValue = f.number("float", 0.f);
        e.stringValue = f.string("string", "");
        data_->events.push_back(std::move(e));
    }
}

// --- attachments -----------------------------------------------------------------

const AtlasRegion* JsonSkeletonReader::findRegion(const std::string& path, const std::string& what) {
    // Without an atlas, missing regions are expected and not reported. With one, a missing region
    // is reported, yet the attachment is kept with a null region.
    if (!atlas_) return nullptr;
    const AtlasRegion* region = atlas_->findRegion(path);
    if (!region) problems_.report("%s: region '%s' not found in the atlas", what.c_str(), path.c_str());
    return region;
}

// Reads what both mesh kinds share. The caller sets mesh.part.path first, since the region is
// looked up by it, and discards the mesh on false, when it may be half filled.
bool JsonSkeletonReader::readMeshCommon(const Fields& f, MeshBase& mesh, int vertexCount) {
    std::vector<int> indices;
    if (!f.numbers("uvs", mesh.regionUVs) || !f.integers("triangles", indices) || !f.integers("edges", mesh.edges))
        return false;
    // Two uv values belong to each vertex: 4 vertices need exactly 8.
    if (int(mesh.regionUVs.size()) != vertexCount * 2) {
        problems_.report("%s: %zu uvs for %d vertices", f.what().c_str(), mesh.regionUVs.size(), vertexCount);
        return false;
    }
    // Triangle indices are stored in 16 bits, which bounds the vertex count, and three indices
    // make one triangle.
    if (indices.size() % 3 != 0 || vertexCount > 65535) {
        problems_.report("%s: triangles should be index triples", f.what().c_str());
        return false;
    }
    mesh.triangles.reserve(indices.size());
    for (int i : indices) {
        // Checked before narrowing, because 65536 would otherwise wrap to vertex 0.
        if (i < 0 || i >= vertexCount) {
            problems_.report("%s: triangle index %d out of range", f.what().c_str(), i);
            return false;
        }
        mesh.triangles.push_back(uint16_t(i));
    }
    mesh.hullLength = f.integer("hull", 0);
    mesh.width = f.number("width", 0.f) * scale_;
    mesh.height = f.number("height", 0.f) * scale_;
    mesh.part.color = f.color("color");
    mesh.part.region = findRegion(mesh.part.path, f.what());
    // Comes after the region and regionUVs have been filled in.
    mesh.updateUVs();
    return true;
}

// slotIndex must come from a successful slot lookup, as it is used unchecked. The name falls back
// to the key and the path to the name: key "head" with name "head-a" and no path looks up region
// "head-a", while the skin still files the attachment under "head".
std::unique_ptr<Attachment> JsonSkeletonReader::readAttachment(const Json::Value& map, const std::string& key,
                                                               int slotIndex) {
    const std::string slotName = data_->slots[std::size_t(slotIndex)].name;
    if (!map.isObject()) {
        problems_.report("attachment '%s' of slot '%s' is not an object", key.c_str(), slotName.c_str());
        return nullptr;
    }
    const Fields head(map, problems_, "attachment '" + key + "'");
    const std::string name = head.string("name", key);
    const std::string type = head.string("type", "region");
    const Fields f(map, problems_, "attachment '" + name + "' of slot '" + slotName + "'");
    const std::string path = f.string("path", name);

    if (type == "region") {
        auto r = std::make_unique<RegionAttachment>(name);
        r->part.path = path;
        r->x = f.number("x", 0.f) * scale_;
        r->y = f.number("y", 0.f) * scale_;
        r->scaleX = f.number("scaleX", 1.f);
        r->scaleY = f.number("scaleY", 1.f);
        r->rotation = f.number("rotation", 0.f);
        // The default size is scaled like a given one: at scale_ 0.5, a missing width becomes 16.
        r->width = f.number("width", 32.f) * scale_;
        r->height = f.number("height", 32.f) * scale_;
        r->part.color = f.color("color");
        r->setRegion(findRegion(path, f.what()));
        return r;
    }
    if (type == "boundingbox") {
        auto b = std::make_unique<BoundingBoxAttachment>(name);
        if (!f.numbers("vertices", b->vertices, scale_) || b->vertices.size() % 2 != 0) {
            problems_.report("%s: vertices should be x,y pairs", f.what().c_str());
            return nullptr;
        }
        return b;
    }
    if (type == "mesh") {
        auto m = std::make_unique<MeshAttachment>(name);
        m->part.path = path;
        if (!f.numbers("vertices", m->vertices, scale_) || m->vertices.size() % 2 != 0) {
            problems_.report("%s: vertices should be x,y pairs", f.what().c_str());
            return nullptr;
        }
        // A plain mesh gets its vertex count from its x,y pairs, so 8 numbers make 4 vertices.
        if (!readMeshCommon(f, *m, int(m->vertices.size() / 2))) return nullptr;
        return m;
    }
    if (type == "skinnedmesh") {
        auto m = std::make_unique<SkinnedMeshAttachment>(name);
        m->part.path = path;
        std::vector<float> stream;
        std::vector<float> uvs;
        // Read without scale because the stream mixes counts, bone indices, positions and weights.
        // For each vertex it holds a count, then that many groups of bone, x, y and weight. The
        // stream does not state the number of vertices, so that comes from the uvs.
        if (!f.numbers("vertices", stream) || !f.numbers("uvs", uvs)) return nullptr;
        const std::size_t vertexCount = uvs.size() / 2;
        const int boneCount = int(data_->bones.size());
        std::size_t i = 0;
        bool ok = uvs.size() % 2 == 0;
        for (std::size_t v = 0; ok && v < vertexCount; ++v) {
            if (i >= stream.size()) {
                ok = false;
                break;
            }
            int count = 0;
            // Proves that all groups of this vertex are present before the inner loop reads them.
            // A vertex with two bones takes 1 + 2 * 4 = 9 numbers: in a stream of 9, i is 1 after
            // the count and 1 + 8 just fits. The cap on count keeps the product small.
            if (!asIndex(stream[i++], 1 << 16, count) || i + std::size_t(count) * 4 > stream.size()) {
                ok = false;
                break;
            }
            // The bones list interleaves counts and indices: a vertex on bones 0 and 3 adds 2, 0,
            // 3, with six numbers going to weights. A reader of the list has to walk it from the
            // start.
            m->bones.push_back(count);
            for (int k = 0; k < count; ++k, i += 4) {
                int bone = 0;
                if (!asIndex(stream[i], boneCount, bone)) {
                    ok = false;
                    break;
                }
                m->bones.push_back(bone);
                m->weights.push_back(stream[i + 1] * scale_);
                m->weights.push_back(stream[i + 2] * scale_);
                m->weights.push_back(stream[i + 3]);
            }
        }
        // Numbers left over are as wrong as missing ones, since they mean the stream and the uvs
        // disagree about the vertex count.
        if (!ok || i != stream.size()) {
            problems_.report("%s: the weighted vertex list does not match its %zu uvs", f.what().c_str(), vertexCount);
            return nullptr;
        }
        if (!readMeshCommon(f, *m, int(vertexCount))) return nullptr;
        return m;
    }
    problems_.report("%s: unknown type '%s'", f.what().c_str(), type.c_str());
    return nullptr;
}

}  // namespace skeleton

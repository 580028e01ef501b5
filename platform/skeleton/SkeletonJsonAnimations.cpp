// The animation half of the skeleton reader.
#include <algorithm>

#include "skeleton/Animation.h"
#include "skeleton/JsonSkeletonReader.h"

namespace skeleton {
namespace {

using Timelines = std::vector<std::unique_ptr<Timeline>>;

// Used for sorting. A missing or non-numeric time counts as 0, the same fallback the frame readers
// use.
float keyTime(const Json::Value& key) {
    float t = 0.f;
    return toFloat(member(key, "time"), t) ? t : 0.f;
}

}  // namespace

// Gives the usable keys in time order. Timelines are sized from this result and not from the JSON
// list, because entries that are not objects are left out. The pointers aim into the parsed
// document and must not outlive it.
std::vector<const Json::Value*> JsonSkeletonReader::keysOf(const Json::Value& list, const std::string& what) {
    std::vector<const Json::Value*> keys;
    if (!list.isArray()) {
        problems_.report("%s: keys should be an array", what.c_str());
        return keys;
    }
    for (const Json::Value& key : list) {
        if (!key.isObject()) {
            problems_.report("%s: a key is not an object", what.c_str());
            continue;
        }
        keys.push_back(&key);
    }
    // The sort is stable, so keys with equal times keep their file order: times 0.5, 0, 0.5 come
    // out as entries 1, 0, 2.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Json::Value* a, const Json::Value* b) { return keyTime(*a) < keyTime(*b); });
    return keys;
}

// Sets how a frame leads to the next one. The callers run it after setFrame with the same frame
// number. A missing curve leaves the timeline's own setting for that frame, and so does a bad one,
// which is also reported without losing the key.
void JsonSkeletonReader::readCurve(const Fields& key, CurveTimeline& timeline, int frame) {
    const Json::Value& curve = key.get("curve");
    if (curve.isNull()) return;
    if (curve.isString() && curve.asString() == "stepped") {
        timeline.setStepped(frame);
        return;
    }
    float c[4];
    // The size is tested before the elements are read, and the curve is set just when all four
    // converted, so a partly filled c is not used.
    if (curve.isArray() && curve.size() == 4 && toFloat(curve[0], c[0]) && toFloat(curve[1], c[1]) &&
        toFloat(curve[2], c[2]) && toFloat(curve[3], c[3])) {
        timeline.setCurve(frame, c[0], c[1], c[2], c[3]);
        return;
    }
    key.wrong("curve", "\"stepped\" or four numbers");
}

void JsonSkeletonReader::readAnimations(const Json::Value& animations) {
    if (!given(animations, Json::objectValue, "'animations'")) return;
    for (auto it = animations.begin(); it != animations.end(); ++it)
        if (auto a = readAnimation(it.name(), *it)) data_->animations.push_back(std::move(a));
}

// Collects all timelines of one animation in a single list, in the order of the calls below. A
// section that is missing or unusable adds none, and an animation left without timelines is still
// kept, with duration 0.
std::unique_ptr<Animation> JsonSkeletonReader::readAnimation(const std::string& name, const Json::Value& map) {
    if (!map.isObject()) {
        problems_.report("animation '%s' should be an object", name.c_str());
        return nullptr;
    }
    Timelines timelines;
    readBoneTimelines(name, member(map, "bones"), timelines);
    readSlotTimelines(name, member(map, "slots"), timelines);
    readIkTimelines(name, member(map, "ik"), timelines);
    readFfdTimelines(name, member(map, "ffd"), timelines);
    const Json::Value& drawOrder = member(map, "drawOrder");
    // Two spellings of the key are accepted. "draworder" is looked at just when "drawOrder" is
    // missing or null.
    readDrawOrder(name, drawOrder.isNull() ? member(map, "draworder") : drawOrder, timelines);
    readEventKeys(name, member(map, "events"), timelines);
    float duration = 0.f;
    // The animation lasts as long as its longest timeline: durations 0.8 and 1.5 give 1.5.
    for (const auto& t : timelines) duration = std::max(duration, t->getDuration());
    return std::make_unique<Animation>(name, std::move(timelines), duration);
}

void JsonSkeletonReader::readBoneTimelines(const std::string& anim, const Json::Value& bones, Timelines& out) {
    if (!given(bones, Json::objectValue, "animation '" + anim + "': 'bones'")) return;
    for (auto b = bones.begin(); b != bones.end(); ++b) {
        const int boneIndex = data_->findBoneIndex(b.name());
        // An unknown name and a value of the wrong shape share one message, and both skip this
        // bone while the others are still read.
        if (boneIndex < 0 || !b->isObject()) {
            problems_.report("animation '%s': bone '%s' not found", anim.c_str(), b.name().c_str());
            continue;
        }
        for (auto t = b->begin(); t != b->end(); ++t) {
            const std::string type = t.name();
            const std::string what = "animation '" + anim + "' bone '" + b.name() + "' " + type;
            const std::vector<const Json::Value*> keys = keysOf(*t, what);
            // A list without usable keys makes no timeline, so those built below have at least one
            // frame.
            if (keys.empty()) continue;
            const int n = int(keys.size());
            if (type == "rotate") {
                auto timeline = std::make_unique<RotateTimeline>(n, boneIndex);
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    // Angles are stored as given; scale_ applies to lengths.
                    timeline->setFrame(i, k.number("time", 0.f), k.number("angle", 0.f));
                    readCurve(k, *timeline, i);
                }
                out.push_back(std::move(timeline));
            } else if (type == "translate" || type == "scale") {
                const bool scale = type == "scale";
                // Held through the base type so that one loop fills both kinds. Which object is
                // created decides how the stored pairs are used later.
                std::unique_ptr<TranslateTimeline> timeline;
                if (scale) timeline = std::make_unique<ScaleTimeline>(n, boneIndex);
                else timeline = std::make_unique<TranslateTimeline>(n, boneIndex);
                // Translations are lengths and take the scale, while scale keys are plain factors.
                // With scale_ 0.5, a translate x of 40 is stored as 20, but a scale x of 2 stays
                // 2.
                const float factor = scale ? 1.f : scale_;
                // A missing axis gets the neutral value: 1 when multiplying, 0 when moving.
                const float fallback = scale ? 1.f : 0.f;
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    timeline->setFrame(i, k.number("time", 0.f), k.number("x", fallback) * factor,
                                       k.number("y", fallback) * factor);
                    readCurve(k, *timeline, i);
                }
                out.push_back(std::move(timeline));
            } else if (type == "flipX" || type == "flipY") {
                // Picks both the axis given to the timeline and the JSON key that holds the flag,
                // "y" for flipY and "x" for flipX. Flip keys have no curve.
                const bool y = type == "flipY";
                auto timeline = std::make_unique<FlipTimeline>(n, boneIndex, y);
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    timeline->setFrame(i, k.number("time", 0.f), k.boolean(y ? "y" : "x", false));
                }
                out.push_back(std::move(timeline));
            } else {
                problems_.report("%s: unknown bone timeline", what.c_str());
            }
        }
    }
}

// Works like the bone version, with slots as targets. Color keys can carry a curve; attachment
// keys are a plain switch and do not read one.
void JsonSkeletonReader::readSlotTimelines(const std::string& anim, const Json::Value& slots, Timelines& out) {
    if (!given(slots, Json::objectValue, "animation '" + anim + "': 'slots'")) return;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        const int slotIndex = data_->findSlotIndex(s.name());
        if (slotIndex < 0 || !s->isObject()) {
            problems_.report("animation '%s': slot '%s' not found", anim.c_str(), s.name().c_str());
            continue;
        }
        for (auto t = s->begin(); t != s->end(); ++t) {
            const std::string type = t.name();
            const std::string what = "animation '" + anim + "' slot '" + s.name() + "' " + type;
            const std::vector<const Json::Value*> keys = keysOf(*t, what);
            if (keys.empty()) continue;
            const int n = int(keys.size());
            if (type == "color") {
                auto timeline = std::make_unique<ColorTimeline>(n, slotIndex);
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    timeline->setFrame(i, k.number("time", 0.f), k.color("color"));
                    readCurve(k, *timeline, i);
                }
                out.push_back(std::move(timeline));
            } else if (type == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(n, slotIndex);
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    // A key without a name stores an empty string. Names are not checked against
                    // the skins here, so a misspelled one is not reported at load.
                    timeline->setFrame(i, k.number("time", 0.f), k.string("name", ""));
                }
                out.push_back(std::move(timeline));
            } else {
                problems_.report("%s: unknown slot timeline", what.c_str());
            }
        }
    }
}

void JsonSkeletonReader::readIkTimelines(const std::string& anim, const Json::Value& ik, Timelines& out) {
    if (!given(ik, Json::objectValue, "animation '" + anim + "': 'ik'")) return;
    for (auto c = ik.begin(); c != ik.end(); ++c) {
        // Constraints rejected by readIk are not in the list, so their animation keys end up here
        // as unknown.
        const int index = data_->findIkConstraintIndex(c.name());
        const std::string what = "animation '" + anim + "' ik '" + c.name() + "'";
        if (index < 0) {
            problems_.report("%s: constraint not found", what.c_str());
            continue;
        }
        const std::vector<const Json::Value*> keys = keysOf(*c, what);
        if (keys.empty()) continue;
        const int n = int(keys.size());
        auto timeline = std::make_unique<IkConstraintTimeline>(n, index);
        for (int i = 0; i < n; ++i) {
            const Fields k(*keys[std::size_t(i)], problems_, what);
            // Missing values equal the setup defaults: full mix and positive bend. The bend is
            // kept as 1 or -1, as in IkConstraintData.
            timeline->setFrame(i, k.number("time", 0.f), k.number("mix", 1.f), k.boolean("bendPositive", true) ? 1 : -1);
            readCurve(k, *timeline, i);
        }
        out.push_back(std::move(timeline));
    }
}

// Walks skin, slot and attachment name down to the keys that deform one mesh. It needs the skins
// already loaded, because the size of a frame depends on the attachment. The timeline is given a
// plain pointer to the attachment, which the skin owns.
void JsonSkeletonReader::readFfdTimelines(const std::string& anim, const Json::Value& ffd, Timelines& out) {
    if (!given(ffd, Json::objectValue, "animation '" + anim + "': 'ffd'")) return;
    for (auto sk = ffd.begin(); sk != ffd.end(); ++sk) {
        const Skin* skin = data_->findSkin(sk.name());
        if (!skin || !sk->isObject()) {
            problems_.report("animation '%s': ffd skin '%s' not found", anim.c_str(), sk.name().c_str());
            continue;
        }
        for (auto s = sk->begin(); s != sk->end(); ++s) {
            const int slotIndex = data_->findSlotIndex(s.name());
            if (slotIndex < 0 || !s->isObject()) {
                problems_.report("animation '%s': ffd slot '%s' not found", anim.c_str(), s.name().c_str());
                continue;
            }
            for (auto a = s->begin(); a != s->end(); ++a) {
                const std::string what = "animation '" + anim + "' ffd '" + s.name() + "/" + a.name() + "'";
                // Looks up the key the skin filed the attachment under, which can differ from the
                // attachment's own name.
                const Attachment* attachment = skin->getAttachment(slotIndex, a.name());
                // Decides what a frame holds. For a plain mesh it points at the setup vertices, so
                // frames store finished positions. For a skinned mesh it stays null, and frames
                // store offsets that start from zero.
                const std::vector<float>* setup = nullptr;
                std::size_t count = 0;
                if (attachment && attachment->getType() == AttachmentType::Mesh) {
                    setup = &static_cast<const MeshAttachment*>(attachment)->vertices;
                    count = setup->size();
                } else if (attachment && attachment->getType() == AttachmentType::SkinnedMesh) {
                    // One x,y pair per influence rather than per vertex: 3 influences give 6
                    // numbers.
                    count = std::size_t(static_cast<const SkinnedMeshAttachment*>(attachment)->influenceCount()) * 2;
                } else {
                    problems_.report("%s: no mesh attachment of that name", what.c_str());
                    continue;
                }
                const std::vector<const Json::Value*> keys = keysOf(*a, what);
                if (keys.empty()) continue;
                const int n = int(keys.size());
                auto timeline = std::make_unique<FfdTimeline>(n, slotIndex, attachment);
                for (int i = 0; i < n; ++i) {
                    const Fields k(*keys[std::size_t(i)], problems_, what);
                    std::vector<float> deltas;
                    // Scaled because the setup vertices were scaled on loading, and the two are
                    // added together below.
                    k.numbers("vertices", deltas, scale_);
                    const int offset = k.integer("offset", 0);
                    // Starts from the undeformed shape, since a key lists just a run of changed
                    // numbers. What lies outside that run keeps its setup value, or 0 for a
                    // skinned mesh.
                    std::vector<float> vertices = setup ? *setup : std::vector<float>(count, 0.f);
                    // The sign is tested before the cast, which would turn a negative offset into
                    // a huge one. With count 8 and offset 6, two deltas fit exactly, while three
                    // would reach 9 and are refused.
                    if (offset < 0 || std::size_t(offset) + deltas.size() > count) {
                        problems_.report("%s: key at %g has vertices out of range", what.c_str(), double(k.number("time", 0.f)));
                        // The key is not skipped, because the timeline was sized for n frames and
                        // frame i has to be filled. It gets the undeformed shape instead.
                        deltas.clear();
                    }
                    // The offset counts single numbers, not vertices: offset 6 starts at the x of
                    // the fourth pair.
                    for (std::size_t v = 0; v < deltas.size(); ++v) vertices[std::size_t(offset) + v] += deltas[v];
                    timeline->setFrame(i, k.number("time", 0.f), std::move(vertices));
                    readCurve(k, *timeline, i);
                }
                out.push_back(std::move(timeline));
            }
        }
    }
}

void JsonSkeletonReader::readDrawOrder(const std::string& anim, const Json::Value& list, Timelines& out) {
    // A missing list is normal and stays silent; keysOf would report it as not being an array.
    if (list.isNull()) return;
    const std::string what = "animation '" + anim + "' draw order";
    const std::vector<const Json::Value*> keys = keysOf(list, what);
    if (keys.empty()) return;
    const int slotCount = int(data_->slots.size());
    auto timeline = std::make_unique<DrawOrderTimeline>(int(keys.size()), slotCount);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Fields k(*keys[i], problems_, what);
        const Json::Value& offsets = k.get("offsets");
        // Maps a draw position to a slot index. It stays empty when the key has no usable offsets,
        // and setFrame then receives the empty list.
        std::vector<int> order;
        if (offsets.isArray()) {
            // Listed slots move to setup index + offset; the others fill the gaps in setup order.
            order.assign(std::size_t(slotCount), -1);
            std::vector<bool> placed(std::size_t(slotCount), false);
            for (const Json::Value& entry : offsets) {
                const Fields o(entry, problems_, what);
                const std::string slot = o.string("slot", "");
                const int index = data_->findSlotIndex(slot);
                const long long to = (long long)index + o.integer("offset", 0);  // a wild offset must not wrap
                // The order of these tests matters: the index is proven valid before it is used on
                // `placed`, and the target before it is used on `order`. If a slot is listed
                // twice, or two slots want one position, the first entry wins. An ignored slot is
                // not lost, as it is placed with the unlisted ones below.
                if (index < 0 || placed[std::size_t(index)] || to < 0 || to >= slotCount || order[std::size_t(to)] >= 0) {
                    problems_.report("%s: offset of slot '%s' ignored", what.c_str(), slot.c_str());
                    continue;
                }
                order[std::size_t(to)] = index;
                placed[std::size_t(index)] = true;
            }
            // Fills the gaps with the unplaced slots in rising order. With 4 slots and slot 0
            // moved by 2, the list starts as -1, -1, 0, -1 and ends as 1, 2, 0, 3. There are as
            // many gaps as unplaced slots, so `next` finds one for each gap without running past
            // the end.
            int next = 0;
            for (int& o : order) {
                if (o >= 0) continue;
                while (placed[std::size_t(next)]) ++next;
                o = next++;
            }
        } else if (!offsets.isNull()) {
            k.wrong("offsets", "an array");
        }
        // Runs for a key with bad offsets too, so that no frame of the timeline is left unset.
        timeline->setFrame(int(i), k.number("time", 0.f), std::move(order));
    }
    out.push_back(std::move(timeline));
}

void JsonSkeletonReader::readEventKeys(const std::string& anim, const Json::Value& list, Timelines& out) {
    if (list.isNull()) return;
    const std::string what = "animation '" + anim + "' events";
    // Gathered first because keys naming unknown events are dropped, and the timeline needs its
    // final size when it is created. Dropping keys does not disturb the time order from keysOf.
    std::vector<Event> events;
    for (const Json::Value* key : keysOf(list, what)) {
        const Fields k(*key, problems_, what);
        const std::string name = k.string("name", "");
        // Points into data_->events, so that vector must not grow or move its elements once
        // animations refer to it.
        const EventData* data = data_->findEvent(name);
        if (!data) {
            problems_.report("%s: event '%s' not found", what.c_str(), name.c_str());
            continue;
        }
        Event e;
        e.data = data;
        e.time = k.number("time", 0.f);
        // Values a key leaves out come from the event's definition: if that has int 5 and the key
        // gives none, 5 is stored. A reader of the Event needs no fallback of its own.
        e.intValue = k.integer("int", data->intValue);
        e.floatValue = k.number("float", data->floatValue);
        e.stringValue = k.string("string", data->stringValue);
        events.push_back(std::move(e));
    }
    // When no key survived, no timeline is added.
    if (events.empty()) return;
    auto timeline = std::make_unique<EventTimeline>(int(events.size()));
    for (std::size_t i = 0; i < events.size(); ++i) timeline->setFrame(int(i), events[i]);
    out.push_back(std::move(timeline));
}

}  // namespace skeleton

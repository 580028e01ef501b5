/*
 * Turns skeleton files or already loaded data into an animated scene node and draws it in batches.
 * Loading reads the atlas first, then the JSON against it, and init builds one skeleton and one
 * animation state from the resulting data; both exist or neither does, so the forwarding calls
 * test for null and do nothing without them. On each update the state poses the skeleton, whose
 * world transforms are then recomputed. Drawing walks the slots in draw order, gathers their
 * vertices in shared buffers and flushes these whenever texture, blend mode or size forces a new
 * batch.
 */
#include "skeleton/SkeletonNode.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {

// Two triangles that share the diagonal between corners 0 and 2, so a region needs four vertices
// instead of six.
constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
// Indices are 16-bit: with 65535 vertices the highest index is 65534, which still fits.
constexpr std::size_t kMaxBatchVertices = 65535;

// "a/b/x.atlas" gives "a/b"; a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Null when the path does not resolve or the file cannot be read. The parser gets the folder of
// the resolved path, not of the path passed in, and loads page images through the shared texture
// cache.
std::shared_ptr<const Atlas> loadAtlas(const std::string& atlasPath) {
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(atlasPath);
    std::string text;
    if (fullPath.empty() || !readWholeFile(fullPath, text)) {
        engine::log("SkeletonNode: Unable to read atlas file: %s", atlasPath.c_str());
        return nullptr;
    }
    return Atlas::parse(
        text, folderOf(fullPath),
        [](const std::string& imagePath) { return engine::TextureCache::getInstance()->addImage(imagePath); },
        atlasPath);
}

// Clamps first, since converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 becomes 128, and 1 becomes 255.5, cut to 255.
uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

SkeletonNode* SkeletonNode::createWithScrambledFile(uint8_t key, const std::string& jsonPath,
                                                    const std::string& atlasPath, float scale) {
    return engine::createAutoreleased<SkeletonNode>(key, jsonPath, atlasPath, scale);
}

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale) {
    // Key 0 leaves the bytes unchanged, so plain JSON takes the same path as scrambled JSON.
    return engine::createAutoreleased<SkeletonNode>(uint8_t(0), jsonPath, atlasPath, scale);
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data, const std::string& jsonPath) {
    return engine::createAutoreleased<SkeletonNode>(std::move(data), jsonPath);
}

// A missing atlas does not stop the JSON from being read, so the result can hold data and still
// not be clean.
SkeletonNode::FileLoad SkeletonNode::loadScrambledFile(uint8_t key, const std::string& jsonPath,
                                                       const std::string& atlasPath, float scale) {
    std::shared_ptr<const Atlas> atlas = loadAtlas(atlasPath);
    SkeletonJson json(atlas);
    json.setScale(scale);
    FileLoad load;
    load.data = json.readScrambledFile(jsonPath, key);
    // The null tests come first because the last operand dereferences the atlas.
    load.clean = load.data && atlas && json.getProblemCount() == 0 && atlas->getProblemCount() == 0;
    // A page whose image did not load also counts as a problem, even if neither problem count
    // shows it.
    if (atlas)
        for (const auto& page : atlas->pages()) load.clean = load.clean && page->texture.get() != nullptr;
    return load;
}

bool SkeletonNode::init(uint8_t key, const std::string& jsonPath, const std::string& atlasPath, float scale) {
    return init(loadScrambledFile(key, jsonPath, atlasPath, scale).data, jsonPath);
}

// Stores the data before building from it: the skeleton and the state are constructed from a
// reference to what data_ shares ownership of.
bool SkeletonNode::init(std::shared_ptr<const SkeletonData> data, const std::string& jsonPath) {
    if (!Node::init()) return false;
    jsonPath_ = jsonPath;
    // Animates on its own once it is part of a running scene, as the game expects.
    scheduleUpdate();
    data_ = std::move(data);
    if (!data_) return true;  // draws nothing; the loader has logged why
    skeleton_ = std::make_unique<Skeleton>(*data_);
    state_ = std::make_unique<AnimationState>(*data_);
    // Gives the node valid world positions at once, so it can be drawn or measured before its
    // first update.
    skeleton_->updateWorldTransform();
    // Sizes the scratch buffer once for the largest attachment of any skin, so changing skin or
    // attachment needs no resize while drawing. The minimum of 8 is one quad: four corners of two
    // floats.
    std::size_t most = 8;
    for (const auto& skin : data_->skins)
        for (const Skin::Entry& e : skin->entries())
            most = std::max(most, std::size_t(worldVertexFloats(e.attachment)));
    world_.resize(most);
    return true;
}

bool SkeletonNode::setSkin(const std::string& name) {
    if (!skeleton_) return false;
    if (skeleton_->setSkin(name)) return true;
    engine::log("SkeletonNode: skin not found: %s", name.c_str());
    return false;
}

TrackEntry* SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return state_ ? state_->setAnimation(trackIndex, name, loop) : nullptr;
}

TrackEntry* SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return state_ ? state_->addAnimation(trackIndex, name, loop, delay) : nullptr;
}

TrackEntry* SkeletonNode::getCurrent(int trackIndex) const { return state_ ? state_->getCurrent(trackIndex) : nullptr; }

void SkeletonNode::clearTracks() {
    if (state_) state_->clearTracks();
}

void SkeletonNode::clearTrack(int trackIndex) {
    if (state_) state_->clearTrack(trackIndex);
}

// A null entry is ignored, so the result of setAnimation can be passed straight in even when
// nothing is loaded.
void SkeletonNode::setTrackStartListener(TrackEntry* entry, StartListener listener) {
    if (entry) entry->startListener = std::move(listener);
}
void SkeletonNode::setTrackEndListener(TrackEntry* entry, EndListener listener) {
    if (entry) entry->endListener = std::move(listener);
}
void SkeletonNode::setTrackCompleteListener(TrackEntry* entry, CompleteListener listener) {
    if (entry) entry->completeListener = std::move(listener);
}
void SkeletonNode::setTrackEventListener(TrackEntry* entry, EventListener listener) {
    if (entry) entry->eventListener = std::move(listener);
}
// On a node without a skeleton the listener is dropped, not kept for later.
void SkeletonNode::setStartListener(StartListener listener) {
    if (state_) state_->startListener = std::move(listener);
}
void SkeletonNode::setEndListener(EndListener listener) {
    if (state_) state_->endListener = std::move(listener);
}
void SkeletonNode::setCompleteListener(CompleteListener listener) {
    if (state_) state_->completeListener = std::move(listener);
}
void SkeletonNode::setEventListener(EventListener listener) {
    if (state_) state_->eventListener = std::move(listener);
}

Bone* SkeletonNode::findBone(const std::string& name) const { return skeleton_ ? skeleton_->findBone(name) : nullptr; }
Slot* SkeletonNode::findSlot(const std::string& name) const { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }

bool SkeletonNode::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return skeleton_ && skeleton_->setAttachment(slotName, attachmentName);
}

// Maps null to an empty name, because building a std::string from a null pointer is undefined.
bool SkeletonNode::setAttachment(const std::string& slotName, const char* attachmentName) {
    return setAttachment(slotName, std::string(attachmentName ? attachmentName : ""));
}

void SkeletonNode::setToSetupPose() {
    if (skeleton_) skeleton_->setToSetupPose();
}
void SkeletonNode::setBonesToSetupPose() {
    if (skeleton_) skeleton_->setBonesToSetupPose();
}
void SkeletonNode::setSlotsToSetupPose() {
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

void SkeletonNode::update(float dt) {
    if (!skeleton_) return;
    // A listener may remove this node from its parent: keep it alive until the pose is done.
    engine::RefPtr<SkeletonNode> keepAlive(this);
    // With a time scale of 0.5, a frame of 0.02 s advances the animation by 0.01 s.
    const float delta = dt * timeScale_;
    skeleton_->update(delta);
    state_->update(delta);
    // Must come before the world transforms: drawing and bounds read world positions, which would
    // otherwise lag behind the new pose.
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

engine::Rect SkeletonNode::getBoundingBox() const {
    float minX, minY, maxX, maxY;
    if (!skeleton_ || !skeleton_->getBounds(minX, minY, maxX, maxY))
        return engine::Rect(position_.x, position_.y, 0.f, 0.f);
    float x0 = minX * scaleX_, x1 = maxX * scaleX_, y0 = minY * scaleY_, y1 = maxY * scaleY_;
    // A negative scale mirrors the box and swaps its edges: -10..30 at scale -1 gives 10 and -30,
    // reordered to -30..10 so the width stays 40.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return engine::Rect(position_.x + x0, position_.y + y0, x1 - x0, y1 - y0);
}

// Submits the gathered triangles with the current batch texture and blend mode, so callers must
// flush before changing either. With nothing gathered it makes no draw call.
void SkeletonNode::flush(engine::Renderer& renderer) {
    if (!indices_.empty())
        renderer.drawTriangles(batchTexture_, batchBlend_, vertices_.data(), vertices_.size(), indices_.data(),
                               indices_.size());
    vertices_.clear();
    indices_.clear();
}

void SkeletonNode::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld,
                        const engine::Color4B& displayed) {
    if (!skeleton_) return;
    vertices_.clear();
    indices_.clear();
    const engine::Color4F& sc = skeleton_->color;
    const float nodeR = displayed.r / 255.f, nodeG = displayed.g / 255.f, nodeB = displayed.b / 255.f,
                nodeA = displayed.a / 255.f;
    // Only neighbouring slots are merged into a batch, which keeps the back-to-front order intact.
    for (const Slot* slot : skeleton_->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
        const TexturedPart* part = nullptr;
        const float* uvs = nullptr;
        const uint16_t* triangles = nullptr;
        std::size_t triangleCount = 0;
        switch (attachment->getType()) {
            case AttachmentType::Region: {
                const auto* r = static_cast<const RegionAttachment*>(attachment);
                part = &r->part;
                uvs = r->uvs;
                triangles = kQuad;
                triangleCount = 6;
                break;
            }
            case AttachmentType::Mesh:
            case AttachmentType::SkinnedMesh: {
                // Both mesh kinds share uvs and triangles in their base; computeWorldVertices
                // handles how their positions differ.
                const auto* m = static_cast<const MeshBase*>(attachment);
                part = &m->part;
                uvs = m->uvs.data();
                triangles = m->triangles.data();
                triangleCount = m->triangles.size();
                break;
            }
            // Continues the slot loop, not just the switch, so part is set for everything that
            // gets past here.
            case AttachmentType::BoundingBox: continue;
        }
        if (!part->region || !part->region->page || !part->region->page->texture || triangleCount == 0) continue;
        const engine::Texture2D* texture = part->region->page->texture.get();
        // The buffer is overwritten for each slot, so its contents must be copied into the batch
        // before the next one.
        const int floats = computeWorldVertices(*slot, world_.data(), int(world_.size()));
        if (floats == 0) continue;
        const std::size_t count = std::size_t(floats / 2);

        const engine::Color4F& c = part->color;
        // Skeleton, slot, attachment and node colours multiply per channel: alphas 0.5, 1, 1 and
        // 0.5 give 0.25, stored as 64.
        const engine::Color4B color(toByte(sc.r * slot->color.r * c.r * nodeR), toByte(sc.g * slot->color.g * c.g * nodeG),
                                    toByte(sc.b * slot->color.b * c.b * nodeB), toByte(sc.a * slot->color.a * c.a * nodeA));
        // Tests the rounded byte, so an alpha of 0.001 already counts as invisible. Additive slots
        // are kept even then.
        if (color.a == 0 && !slot->data.additive) continue;
        // Opaque needs both a texture without transparency and a full alpha of 255; a slot fading
        // at 254 goes back to alpha blending.
        engine::BlendMode blend = engine::BlendMode::Alpha;
        if (slot->data.additive) blend = engine::BlendMode::Additive;
        else if (color.a == 255 && texture->isOpaque()) blend = engine::BlendMode::Opaque;

        // The size test runs before anything is added: 65530 vertices plus a quad would make 65534
        // and fit, while plus 8 would not. The first slot always enters here, as the batch texture
        // starts out null.
        if (texture != batchTexture_ || blend != batchBlend_ || vertices_.size() + count > kMaxBatchVertices) {
            flush(renderer);
            batchTexture_ = texture;
            batchBlend_ = blend;
        }
        // Taken after the possible flush, so it is the slot's offset within the current batch. An
        // attachment's indices start at 0 and are shifted by it: with base 4 a quad becomes 4, 5,
        // 6, 6, 7, 4.
        const uint16_t base = uint16_t(vertices_.size());
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Vec2 p = nodeToWorld.apply({world_[i * 2], world_[i * 2 + 1]});
            vertices_.push_back({p.x, p.y, uvs[i * 2], uvs[i * 2 + 1], color});
        }
        for (std::size_t i = 0; i < triangleCount; ++i) indices_.push_back(uint16_t(base + triangles[i]));
    }
    // Submits the last batch, which no later slot would push out.
    flush(renderer);
    // The pointer does not own the texture; clearing it keeps the next draw from comparing against
    // one that may be gone by then.
    batchTexture_ = nullptr;
}

}  // namespace skeleton

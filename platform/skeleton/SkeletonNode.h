#pragma once
// A scene-graph node that loads, animates and draws one skeleton.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Atlas;

class SkeletonNode : public engine::Node {
public:
    // JSON XOR-scrambled with `key`; paths resolve through the engine's search paths; lengths are
    // multiplied by `scale`. A file that cannot be read is logged and gives a node that draws nothing.
    static SkeletonNode* createWithScrambledFile(uint8_t key, const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale = 1.f);
    static SkeletonNode* createWithFile(const std::string& jsonPath, const std::string& atlasPath, float scale = 1.f);
    // Shares already loaded data (several nodes of one skeleton); `jsonPath` is what getJsonPath
    // reports.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data, const std::string& jsonPath = {});

    // What reading a skeleton's files gave: the data (null when the JSON could not be read) and
    // whether everything came through without a logged problem (JSON, atlas, atlas lines, pages).
    struct FileLoad {
        std::shared_ptr<const SkeletonData> data;
        bool clean = false;
    };
    // Reads the files as createWithScrambledFile does.
    static FileLoad loadScrambledFile(uint8_t key, const std::string& jsonPath, const std::string& atlasPath,
                                      float scale);

    SkeletonNode();
    ~SkeletonNode() override;
    using engine::Node::init;
    bool init(uint8_t key, const std::string& jsonPath, const std::string& atlasPath, float scale);
    bool init(std::shared_ptr<const SkeletonData> data, const std::string& jsonPath = {});

    // False when the skeleton could not be loaded; every call below is then harmless.
    bool isLoaded() const { return skeleton_ != nullptr; }
    const std::string& getJsonPath() const { return jsonPath_; }
    Skeleton* getSkeleton() const { return skeleton_.get(); }
    AnimationState* getState() const { return state_.get(); }
    std::shared_ptr<const SkeletonData> getSkeletonData() const { return data_; }

    // False (with a log line) for an unknown skin.
    bool setSkin(const std::string& name);
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    // Listeners of one entry, and of every entry of every track.
    void setTrackStartListener(TrackEntry* entry, StartListener listener);
    void setTrackEndListener(TrackEntry* entry, EndListener listener);
    void setTrackCompleteListener(TrackEntry* entry, CompleteListener listener);
    void setTrackEventListener(TrackEntry* entry, EventListener listener);
    void setStartListener(StartListener listener);
    void setEndListener(EndListener listener);
    void setCompleteListener(CompleteListener listener);
    void setEventListener(EventListener listener);

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    // A null or empty attachment name clears the slot.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    bool setAttachment(const std::string& slotName, const char* attachmentName);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Multiplies the frame time.
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances the animations by dt x time scale and recomputes the pose.
    void update(float dt);

    // Over the world vertices of every attachment, scaled by the node's scale and moved by its
    // position (rotation and anchor play no part); an empty rectangle at the position without any.
    engine::Rect getBoundingBox() const override;

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld,
              const engine::Color4B& displayed) override;

private:
    void flush(engine::Renderer& renderer);

    std::string jsonPath_;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    float timeScale_ = 1.f;

    // Reused every frame.
    std::vector<float> world_;
    std::vector<engine::Vertex> vertices_;
    std::vector<uint16_t> indices_;
    const engine::Texture2D* batchTexture_ = nullptr;
    engine::BlendMode batchBlend_ = engine::BlendMode::Alpha;
};

}  // namespace skeleton

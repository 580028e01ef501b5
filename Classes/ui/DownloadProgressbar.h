#pragma once
// The progress of a voice-pack download: a red bar filling with green from the
// left, the whole percentage on its left end and a little train that runs
// ahead of the green as it grows. It listens to the download manager itself.
#include "engine/Node.h"
#include "services/DownloadManager.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

namespace Game {

class DownloadProgressbar : public engine::Node, public DownloadManagerObserver {
public:
    // Points a second at which the train catches up with the fill.
    static constexpr float kTrainSpeed = 150.f;

    static DownloadProgressbar* create();
    DownloadProgressbar();
    ~DownloadProgressbar() override;
    bool init() override;
    void update(float dt) override;
    virtual void onDownloadProgression(float percent) override;

    engine::ProgressTimer* getProgress() const { return progress; }
    engine::Sprite* getTrain() const { return train; }
    engine::Label* getPercentageLabel() const { return percentageLabel; }

private:
    float trainTarget() const;

    engine::ProgressTimer* progress = nullptr;
    engine::Sprite* train = nullptr;
    engine::Label* percentageLabel = nullptr;
};

}  // namespace Game

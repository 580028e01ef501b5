#pragma once
// A passive scroll indicator beside a scroll view: a track and a roller whose
// length and place follow the view every frame. It takes no touches.
#include <string>

#include "engine/Node.h"

namespace engine {
class Scale9Sprite;
class ScrollView;
}  // namespace engine

namespace Game {

class VerticalScrollBar : public engine::Node {
public:
    // Null when the bar cannot be built (no scroll view).
    static VerticalScrollBar* create(engine::ScrollView* scrollView, const engine::Size& size,
                                     const std::string& rollerImage, const std::string& trackImage);
    using engine::Node::init;
    virtual bool init(engine::ScrollView* scrollView, const engine::Size& size, const std::string& rollerImage,
                      const std::string& trackImage);
    ~VerticalScrollBar() override;

    void update(float dt) override;
    // The visible share of the content, as a share of the track.
    void updateRollerSize();
    // Bottom of the track for the bottom of the content, top for the top; kept on the track.
    void updateRollerPos();

    engine::Scale9Sprite* getTrack() const { return track; }
    engine::Scale9Sprite* getRoller() const { return roller; }

private:
    // False while the view or its content has no height, when the formulas have no answer.
    bool hasMeasurableView() const;

    engine::Scale9Sprite* track = nullptr;
    engine::Scale9Sprite* roller = nullptr;
    engine::ScrollView* scrollView = nullptr;  // not owned: the bar's owner keeps both
};

}  // namespace Game

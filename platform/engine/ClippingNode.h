#pragma once
// Clips its children to the stencil's rectangle: the stencil node's content
// box as it lies on screen. The stencil itself is not drawn.
#include "engine/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    // The stencil is positioned in this node's space. Without one nothing is clipped.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // Only plain rectangular clipping is done: the alpha threshold and inversion are kept for callers
    // but change nothing.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // The clip rectangle in window points for the given transform of this node.
    Rect clipRectInWorld(const AffineTransform& nodeToWorld) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.f;
    bool inverted_ = false;
};

}  // namespace engine

/*
 * Wraps the drawing of a node in a clip rectangle taken from a separate stencil node. The stencil
 * is held by reference but is not a child, so enter, exit and cleanup are passed on to it by hand.
 */
#include "engine/ClippingNode.h"

#include "engine/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil) return;
    // Swapping while on stage exits the old stencil and enters the new one, which keeps their
    // calls balanced.
    if (stencil_ && running_) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && running_) stencil_->onEnter();
}

Rect ClippingNode::clipRectInWorld(const AffineTransform& nodeToWorld) const {
    if (!stencil_) return Rect::ZERO;
    const AffineTransform stencilToWorld = stencil_->getNodeToParentTransform().then(nodeToWorld);
    // applyToRect yields a Rect, so a rotated stencil does not clip along its slanted edges.
    return stencilToWorld.applyToRect(Rect(Vec2::ZERO, stencil_->getContentSize()));
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(renderer, parentToWorld, parentDisplayed);
        return;
    }
    // The clip also covers what this node draws itself, and each push is matched by the pop below.
    renderer.pushClip(clipRectInWorld(getNodeToParentTransform().then(parentToWorld)));
    Node::visit(renderer, parentToWorld, parentDisplayed);
    renderer.popClip();
}

}  // namespace engine

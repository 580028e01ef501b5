/*
 * Places a container's children in a column or row by walking them in order with a cursor. For
 * each child it reads margins and gravity, works out the box the child occupies, sets the position
 * to the anchor's place in that box, and moves the cursor past the far margin. The container's
 * size is only read, so children that do not fit run past its edge.
 */
#include "engine/Layout.h"

#include <cmath>

#include "engine/LayoutParameter.h"
#include "engine/Node.h"
#include "engine/Widget.h"

namespace engine {
namespace {

using Gravity = LinearLayoutParameter::LinearGravity;

struct Placement {
    Margin margin;
    Gravity gravity = Gravity::NONE;
};

Placement placementOf(const Node* child) {
    Placement p;
    const auto* widget = dynamic_cast<const Widget*>(child);
    const LayoutParameter* param = widget ? widget->getLayoutParameter() : nullptr;
    if (!param) return p;
    p.margin = param->getMargin();
    if (const auto* linear = dynamic_cast<const LinearLayoutParameter*>(param)) p.gravity = linear->getGravity();
    return p;
}

// The child's size as it lies in the container, and the anchor its position names.
Size placedSize(const Node* child) {
    // A mirrored child, with negative scale, still takes up positive room.
    const Size s = child->getContentSize();
    return {s.width * std::fabs(child->getScaleX()), s.height * std::fabs(child->getScaleY())};
}

Vec2 placedAnchor(const Node* child) {
    return child->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : child->getAnchorPoint();
}

}  // namespace

void layOutChildren(Node& container, LayoutType type) {
    if (type == LayoutType::ABSOLUTE) return;
    const Size box = container.getContentSize();
    float cursor = type == LayoutType::VERTICAL ? box.height : 0.f;
    for (Node* child : container.getChildren()) {
        const Placement p = placementOf(child);
        const Size s = placedSize(child);
        const Vec2 a = placedAnchor(child);
        const Margin& m = p.margin;
        if (type == LayoutType::VERTICAL) {
            // Works from the top down: with the cursor at 100, a top margin of 5 and a height of
            // 20, bottom is 75; a bottom margin of 5 then moves the cursor to 70.
            const float bottom = cursor - m.top - s.height;
            float left = m.left;
            if (p.gravity == Gravity::RIGHT) left = box.width - m.right - s.width;
            // Centres between the margins: box 200, left 20, right 0 and width 50 give 85.
            if (p.gravity == Gravity::CENTER_HORIZONTAL)
                left = (box.width + m.left - m.right) * 0.5f - s.width * 0.5f;
            child->setPosition(left + s.width * a.x, bottom + s.height * a.y);
            cursor = bottom - m.bottom;
        } else {
            const float left = cursor + m.left;
            float bottom = box.height - m.top - s.height;
            if (p.gravity == Gravity::BOTTOM) bottom = m.bottom;
            if (p.gravity == Gravity::CENTER_VERTICAL)
                bottom = (box.height + m.bottom - m.top) * 0.5f - s.height * 0.5f;
            child->setPosition(left + s.width * a.x, bottom + s.height * a.y);
            cursor = left + s.width + m.right;
        }
    }
}

}  // namespace engine

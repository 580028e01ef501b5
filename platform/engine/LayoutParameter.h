#pragma once
// How a container with a linear layout places one widget: margins around it
// and, across the layout's direction, which side it sticks to.
#include "engine/Ref.h"

namespace engine {

struct Margin {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class LayoutParameter : public Ref {
public:
    enum class Type { NONE, LINEAR };
    static LayoutParameter* create();
    bool init() { return true; }
    LayoutParameter() = default;

    Type getLayoutType() const { return type_; }
    void setMargin(const Margin& margin) { margin_ = margin; }
    const Margin& getMargin() const { return margin_; }

protected:
    explicit LayoutParameter(Type type) : type_(type) {}

private:
    Type type_ = Type::NONE;
    Margin margin_;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    // Numbered as callers store them: 1 is LEFT.
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };
    static LinearLayoutParameter* create();
    LinearLayoutParameter() : LayoutParameter(Type::LINEAR) {}

    void setGravity(LinearGravity gravity) { gravity_ = gravity; }
    LinearGravity getGravity() const { return gravity_; }

private:
    LinearGravity gravity_ = LinearGravity::NONE;
};

}  // namespace engine

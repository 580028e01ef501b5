#pragma once
// Shows part of a sprite according to a percentage. The bar type reveals a
// rectangle that grows from the midpoint along the axes of the change rate:
// midpoint (0, 0) with rate (1, 0) fills from the left edge to the right.
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    // Only the bar type is drawn; a radial timer draws as a bar (one log line).
    void setType(Type type);
    Type getType() const { return type_; }
    // 0..100, clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Fractions of the content size.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // 0 keeps an axis full, 1 scales it with the percentage.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // The shown part in fractions of the content size (origin bottom-left).
    Rect visibleFraction() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::BAR;
    float percentage_ = 0.f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
};

}  // namespace engine

/*
 * Draws a cropped part of a sprite as a single quad. The setters clamp their input,
 * visibleFraction turns percentage, midpoint and change rate into a rectangle in fractions of the
 * size, and draw scales that one rectangle twice, by the sprite's size and by its texture
 * rectangle, so the picture is cut rather than squeezed. The sprite only lends its texture, size,
 * colour and opacity.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Quad.h"

namespace engine {

ProgressTimer::ProgressTimer() { anchorPoint_ = Vec2(0.5f, 0.5f); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = createAutoreleased<ProgressTimer>();
    if (timer) timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied here, while draw reads the sprite's current one, so a sprite resized
    // later must be set again.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setType(Type type) {
    // Logs only on the change to radial, so repeated calls stay quiet.
    if (type == Type::RADIAL && type_ != Type::RADIAL) log("ProgressTimer: radial timers draw as bars");
    type_ = type;
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.f, 100.f); }

void ProgressTimer::setMidpoint(const Vec2& m) {
    midpoint_ = Vec2(std::clamp(m.x, 0.f, 1.f), std::clamp(m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    barChangeRate_ = Vec2(std::clamp(r.x, 0.f, 1.f), std::clamp(r.y, 0.f, 1.f));
}

Rect ProgressTimer::visibleFraction() const {
    const float alpha = percentage_ / 100.f;
    // Along each axis the shown length is full where the rate is 0 and alpha where it is 1, centred on the
    // midpoint and pushed back inside the sprite.
    float lo[2], hi[2];
    const float mid[2] = {midpoint_.x, midpoint_.y};
    const float rate[2] = {barChangeRate_.x, barChangeRate_.y};
    for (int axis = 0; axis < 2; ++axis) {
        // At 25 percent, rate 1 gives 0.25, rate 0.5 gives 0.625 and rate 0 gives 1.
        const float length = (1.f - rate[axis]) + alpha * rate[axis];
        lo[axis] = mid[axis] - length * 0.5f;
        hi[axis] = mid[axis] + length * 0.5f;
        // Midpoint 0 with length 0.25 spans -0.125 to 0.125 and is shifted to 0 to 0.25, keeping
        // its length.
        if (lo[axis] < 0.f) {
            hi[axis] -= lo[axis];
            lo[axis] = 0.f;
        }
        if (hi[axis] > 1.f) {
            lo[axis] = std::max(0.f, lo[axis] - (hi[axis] - 1.f));
            hi[axis] = 1.f;
        }
    }
    return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    if (!sprite_) return;
    Texture2D* texture = sprite_->getTexture();
    const Rect& texRect = sprite_->getTextureRect();
    const Rect f = visibleFraction();
    if (!texture || texture->isEmpty() || f.size.width <= 0.f || f.size.height <= 0.f) return;
    const Size size = sprite_->getContentSize();
    const Rect local(f.getMinX() * size.width, f.getMinY() * size.height, f.size.width * size.width,
                     f.size.height * size.height);
    // Texture rows run down: the top of the shown part is (1 - maxY) of the way down the rectangle.
    const Rect pixels(texRect.getMinX() + f.getMinX() * texRect.size.width,
                      texRect.getMinY() + (1.f - f.getMaxY()) * texRect.size.height, f.size.width * texRect.size.width,
                      f.size.height * texRect.size.height);
    // Products are divided by 255 and rounded down: alpha 128 with opacity 128 gives 64.
    const Color4B c(uint8_t(unsigned(displayed.r) * sprite_->getColor().r / 255),
                    uint8_t(unsigned(displayed.g) * sprite_->getColor().g / 255),
                    uint8_t(unsigned(displayed.b) * sprite_->getColor().b / 255),
                    uint8_t(unsigned(displayed.a) * sprite_->getOpacity() / 255));
    Vertex quad[4];
    makeQuad(quad, nodeToWorld, local, UvRect::ofPixels(*texture, pixels), c);
    renderer.drawQuad(texture, chooseBlend(*texture, c), quad);
}

}  // namespace engine

/*
 * Draws a texture rectangle stretched to the content size while its border keeps its thickness.
 * The create functions set the texture first and the cap insets after; draw then lays a grid of 4
 * by 4 vertices over the box and submits its nine cells in one call.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Quad.h"
#include "engine/TextureCache.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    auto* s = createAutoreleased<Scale9Sprite>();
    if (!s) return nullptr;
    s->setTexture(texture ? texture : Texture2D::createEmpty(), rect);
    s->capInsets_ = capInsets;
    return s;
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return create(file, Rect::ZERO, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture, const Rect& capInsets) {
    auto* s = createAutoreleased<Scale9Sprite>();
    if (!s) return nullptr;
    s->setTexture(texture ? texture : Texture2D::createEmpty());
    s->capInsets_ = capInsets;
    return s;
}

void Scale9Sprite::setTexture(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    // An empty rectangle stands for the whole texture.
    const bool whole = rect.size.width <= 0.f || rect.size.height <= 0.f;
    rect_ = whole && texture ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
    // Resets the node to the unstretched size, so a custom size has to be set after the texture.
    setContentSize(rect_.size);
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    const float w = contentSize_.width, h = contentSize_.height;
    if (!texture_ || texture_->isEmpty() || w <= 0.f || h <= 0.f || rect_.size.width <= 0.f ||
        rect_.size.height <= 0.f) {
        return;
    }
    const float rw = rect_.size.width, rh = rect_.size.height;
    Rect centre = capInsets_;
    // Without usable insets the middle third of each axis stretches. Insets count from the corner
    // of rect_, not of the texture.
    if (centre.size.width <= 0.f || centre.size.height <= 0.f) centre = Rect(rw / 3.f, rh / 3.f, rw / 3.f, rh / 3.f);
    // Cap sizes in texture pixels (left, right, top, bottom).
    const float left = std::clamp(centre.getMinX(), 0.f, rw), right = std::clamp(rw - centre.getMaxX(), 0.f, rw - left);
    const float top = std::clamp(centre.getMinY(), 0.f, rh), bottom = std::clamp(rh - centre.getMaxY(), 0.f, rh - top);
    // When the box is smaller than the two caps together, the caps shrink in proportion.
    const float sx = left + right > w ? w / (left + right) : 1.f;
    // Caps of 20 and 20 in a height of 30 give 0.75, so each is drawn 15 high and the middle row
    // vanishes.
    const float sy = top + bottom > h ? h / (top + bottom) : 1.f;

    const float xs[4] = {0.f, left * sx, w - right * sx, w};
    const float ys[4] = {0.f, bottom * sy, h - top * sy, h};  // up from the bottom
    // The texture cuts use the unscaled caps, so a shrunken cap still shows its whole border.
    const float tx[4] = {rect_.getMinX(), rect_.getMinX() + left, rect_.getMaxX() - right, rect_.getMaxX()};
    // Runs from the largest row to the smallest, because ys goes up while texture rows go down.
    const float ty[4] = {rect_.getMaxY(), rect_.getMaxY() - bottom, rect_.getMinY() + top, rect_.getMinY()};
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());

    Vertex vertices[16];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const Vec2 p = nodeToWorld.apply(Vec2(xs[col], ys[row]));
            vertices[row * 4 + col] = Vertex{p.x, p.y, tx[col] / tw, ty[row] / th, displayed};
        }
    }
    // Nine cells of two triangles need 9 * 6 = 54 indices.
    uint16_t indices[54];
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The next grid row starts four vertices later: cell (1, 1) has bl 5, br 6, tl 9 and
            // tr 10.
            const auto bl = uint16_t(row * 4 + col), br = uint16_t(bl + 1), tl = uint16_t(bl + 4),
                       tr = uint16_t(bl + 5);
            for (uint16_t i : {bl, tl, tr, bl, tr, br}) indices[n++] = i;
        }
    }
    renderer.drawTriangles(texture_.get(), chooseBlend(*texture_, displayed), vertices, 16, indices, 54);
}

}  // namespace engine

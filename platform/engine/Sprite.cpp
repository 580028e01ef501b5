/*
 * Keeps a sprite's texture, texture rectangle and content size in step, and draws them as one
 * quad. Setting a texture or loading a file ends in setTextureRect, which stores the rectangle and
 * makes its size the node's content size. draw compares the texture size, rectangle and flips with
 * the copies left by keepQuadFor and refreshes the texture coordinates when they differ, so the
 * setters need not mark anything as changed. Transform and colour go into the vertices afresh at
 * each draw.
 */
#include "engine/Sprite.h"

#include <cstring>

#include "engine/Quad.h"
#include "engine/TextureCache.h"

namespace engine {

Sprite::Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFile(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create(file);
    // A file that did not load keeps the rectangle setTexture gave it: rect is not applied to an
    // empty texture.
    if (s && s->texture_ && !s->texture_->isEmpty()) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture, rect);
    return s;
}

bool Sprite::init() { return Node::init(); }

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Stored directly rather than through setTexture, which would first set the rectangle and
    // content size to the whole texture.
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    setTexture(t ? t : Texture2D::createEmpty());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setBlendMode(BlendMode blend) {
    blend_ = blend;
    blendSet_ = true;
}

void Sprite::keepQuadFor(const Texture2D& texture) {
    quadWide_ = texture.getPixelsWide();
    quadHigh_ = texture.getPixelsHigh();
    // draw compares against these copies, so a new input to the texture coordinates needs a copy
    // here and a test there.
    quadRect_ = rect_;
    quadFlippedX_ = flippedX_;
    quadFlippedY_ = flippedY_;
    quadDrawable_ = !texture.isEmpty() && rect_.size.width > 0.f && rect_.size.height > 0.f;
    quadUv_ = QuadUv::of(UvRect::ofPixels(texture, rect_), flippedX_, flippedY_);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    const Texture2D* texture = texture_.get();
    if (!texture) return;
    // Bitwise comparison of the rectangle: a changed bit at worst costs one refresh.
    if (texture->getPixelsWide() != quadWide_ || texture->getPixelsHigh() != quadHigh_ ||
        std::memcmp(&rect_, &quadRect_, sizeof rect_) != 0 || flippedX_ != quadFlippedX_ ||
        flippedY_ != quadFlippedY_)
        keepQuadFor(*texture);
    if (!quadDrawable_) return;
    Vertex quad[4];
    makeQuadAtOrigin(quad, nodeToWorld, rect_.size, quadUv_, displayed);
    renderer.drawQuad(texture, blendSet_ ? blend_ : chooseBlend(*texture, displayed), quad);
}

}  // namespace engine

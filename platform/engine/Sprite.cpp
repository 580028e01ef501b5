#include "engine/Sprite.h"

#include <utility>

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

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    if (!texture_ || texture_->isEmpty() || rect_.size.width <= 0.f || rect_.size.height <= 0.f) return;
    const Texture2D& texture = *texture_;
    if (texture.getPixelsWide() != uvWide_ || texture.getPixelsHigh() != uvHigh_ || !(rect_ == uvRect_)) {
        uv_ = UvRect::ofPixels(texture, rect_);
        uvRect_ = rect_;
        uvWide_ = texture.getPixelsWide();
        uvHigh_ = texture.getPixelsHigh();
    }
    UvRect uv = uv_;
    if (flippedX_) std::swap(uv.u0, uv.u1);
    if (flippedY_) std::swap(uv.v0, uv.v1);
    Vertex quad[4];
    makeQuadAtOrigin(quad, nodeToWorld, rect_.size, uv, displayed);
    renderer.drawQuad(texture_.get(), blendSet_ ? blend_ : chooseBlend(*texture_, displayed), quad);
}

}  // namespace engine

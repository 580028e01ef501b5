#pragma once
// A node that draws a rectangle of a texture. Anchor (0.5, 0.5); the content
// size is the size of the texture rectangle.
#include <string>

#include "engine/Node.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // Prefer the create functions; the constructor is public for createAutoreleased.
    // An empty sprite (no texture, zero size).
    static Sprite* create();
    // The file is resolved through the texture cache. A missing or undecodable file gives a sprite with an
    // empty texture that draws nothing (the cache logs it).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Sets the texture and makes the rectangle the whole texture.
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    // Rectangle in texture pixels, origin at the image's top-left; also sets the content size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // By default opaque textures at full opacity draw without blending, the rest with alpha blending.
    void setBlendMode(BlendMode blend);
    void resetBlendMode() { blendSet_ = false; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;

    Sprite();

protected:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool blendSet_ = false;
    BlendMode blend_ = BlendMode::Alpha;

private:
    void keepQuadFor(const Texture2D& texture);
    // Whether the quad draws and its texture coordinates depend only on the texture size, the
    // rectangle and the flips: worked out again only when one of them changes.
    int quadWide_ = -1, quadHigh_ = -1;
    Rect quadRect_;
    bool quadFlippedX_ = false, quadFlippedY_ = false;
    bool quadDrawable_ = false;
    QuadUv quadUv_;
};

}  // namespace engine

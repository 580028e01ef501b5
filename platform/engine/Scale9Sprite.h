#pragma once
// A nine-slice sprite: the corners keep their size, the edges stretch along
// one axis and the centre along both, to fill the content size.
#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // capInsets: the stretchable centre, in pixels of the texture rectangle (origin top-left); the zero
    // rectangle takes the middle third both ways. A missing image gives a sprite that draws nothing.
    static Scale9Sprite* create(const std::string& file, const Rect& rect = Rect::ZERO,
                                const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithTexture(Texture2D* texture, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    void setTexture(Texture2D* texture, const Rect& rect = Rect::ZERO);
    Texture2D* getTexture() const { return texture_.get(); }
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    // The size of the texture rectangle, before stretching.
    Size getOriginalSize() const { return rect_.size; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    Rect capInsets_;
};

}  // namespace engine

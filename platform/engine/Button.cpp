/*
 * Keeps a texture and a nine-slice sprite for each of three states and draws the one that fits the
 * current state. The press callbacks only record the state; draw then picks the look, falling back
 * to the normal image, and works out the zoom. Loading the normal image also sets the content size
 * while the size is set to follow it.
 */
#include "engine/Button.h"

#include "engine/Quad.h"
#include "engine/TextureCache.h"

namespace engine {

Button::Button() = default;

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    // The virtual init() runs first, so a subclass can refuse before any image is loaded.
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// Replaces both parts of a look together, so slices exist exactly when there is a texture. An
// empty name clears the look, and new slices start with the insets set so far.
void Button::load(Look& look, const std::string& file) {
    look.texture = file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
    look.slices = nullptr;
    if (look.texture) {
        look.slices = Scale9Sprite::createWithTexture(look.texture.get(), capInsets_);
        look.slices->setAnchorPoint(Vec2::ZERO);
    }
}

void Button::loadTextureNormal(const std::string& file, TextureResType) {
    load(normal_, file);
    // Goes straight to the base class, because this class's own setContentSize returns early while
    // the size follows the image.
    if (ignoreSize_) Widget::setContentSize(getNormalTextureSize());
}

void Button::loadTexturePressed(const std::string& file, TextureResType) { load(pressed_, file); }

void Button::loadTextureDisabled(const std::string& file, TextureResType) { load(disabled_, file); }

Size Button::getNormalTextureSize() const {
    return normal_.texture ? normal_.texture->getContentSize() : Size::ZERO;
}

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    // Turning nine-slice off does not bring the image size back; ignoreContentAdaptWithSize(true)
    // does that.
    if (enabled) ignoreSize_ = false;
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    // Looks without an image are skipped; they take the stored insets when one is loaded.
    for (Look* look : {&normal_, &pressed_, &disabled_})
        if (look->slices) look->slices->setCapInsets(insets);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    if (ignore) Widget::setContentSize(getNormalTextureSize());
}

void Button::setContentSize(const Size& size) {
    // While the size follows the normal image, only that image sets it.
    if (ignoreSize_ && normal_.texture) return;
    Widget::setContentSize(size);
}

// The result may still lack a texture when there is no normal image, so callers must check it.
const Button::Look& Button::lookFor(State state) const {
    if (state == State::PRESSED && pressed_.texture) return pressed_;
    if (state == State::DISABLED && disabled_.texture) return disabled_;
    return normal_;
}

Texture2D* Button::getShownTexture() const { return lookFor(shown_).texture.get(); }

float Button::getShownZoom() const {
    if (shown_ != State::PRESSED) return 1.f;
    // With the default zoom scale of 0.1 the pressed button is drawn at 1.1 times its size.
    return (pressedAction_ || !pressed_.texture) ? 1.f + zoomScale_ : 1.f;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    const Look& look = lookFor(shown_);
    if (!look.texture || look.texture->isEmpty()) return;
    const Size size = contentSize_;
    if (size.width <= 0.f || size.height <= 0.f) return;
    // Zoom about the centre of the content.
    const float z = getShownZoom();
    // The offset keeps the centre in place: at width 200 and zoom 1.1 it is -10, so the image
    // spans -10 to 210 around 100.
    const AffineTransform zoom(z, 0.f, 0.f, z, size.width * 0.5f * (1.f - z), size.height * 0.5f * (1.f - z));
    const AffineTransform toWorld = zoom.then(nodeToWorld);
    if (scale9_) {
        // Set on each draw, since the content size may have changed since the last one. The zoom
        // stays in the transform and is not part of this size.
        look.slices->setContentSize(size);
        look.slices->draw(renderer, toWorld, displayed);
        return;
    }
    const Texture2D& t = *look.texture;
    Vertex quad[4];
    makeQuad(quad, toWorld, Rect(Vec2::ZERO, size), UvRect::ofPixels(t, Rect(Vec2::ZERO, t.getContentSize())),
             displayed);
    renderer.drawQuad(&t, chooseBlend(t, displayed), quad);
}

}  // namespace engine

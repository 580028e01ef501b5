#pragma once
// A push button drawn with one image per state: normal, pressed (while a
// claimed touch lies on it) and disabled. Without a pressed image, or with the
// pressed action on, the pressed look is the image zoomed by 1 + zoom scale
// about the button's centre. The content size follows the normal image unless
// nine-slice scaling is on, which stretches every image to the content size.
#include <string>

#include "engine/Scale9Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Widget.h"

namespace engine {

class Button : public Widget {
public:
    enum class State { NORMAL, PRESSED, DISABLED };

    static Button* create();
    // Empty names mean no image for that state. Missing files give no image and one log line each.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    Button();
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // The stretchable centre of every image, in image pixels (zero: the middle third).
    void setCapInsets(const Rect& insets);
    // Off: the content size is the normal image's; on (set by nine-slice scaling): kept as set.
    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;

    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The look shown now, its image (null when that state has none) and its zoom.
    State getShownState() const { return shown_; }
    Texture2D* getShownTexture() const;
    float getShownZoom() const;
    Size getNormalTextureSize() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;

protected:
    void onPressStateChangedToNormal() override { shown_ = State::NORMAL; }
    void onPressStateChangedToPressed() override { shown_ = State::PRESSED; }
    void onPressStateChangedToDisabled() override { shown_ = State::DISABLED; }

private:
    struct Look {
        RefPtr<Texture2D> texture;
        RefPtr<Scale9Sprite> slices;
    };
    void load(Look& look, const std::string& file);
    const Look& lookFor(State state) const;

    Look normal_, pressed_, disabled_;
    Rect capInsets_;
    State shown_ = State::NORMAL;
    bool scale9_ = false;
    bool ignoreSize_ = true;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine

#pragma once
// Text nodes: system-font labels (outline fonts with glyph fallback, drawn
// into a texture) and bitmap-font labels (glyph quads from .fnt page images).
// The content size always follows the laid-out text, also without a window.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/TextLayout.h"
#include "engine/Texture2D.h"

namespace engine {

class BitmapFont;
class SystemFont;
struct TextShaping;

class Label : public Node {
public:
    // dimensions: (0, 0) sizes the label to its text; a width wraps lines at it; a height fixes the box.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // A missing or malformed font file gives an empty label (one log line).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);
    // An empty system-font label in the default font.
    static Label* create();

    Label();
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    bool setBMFontFilePath(const std::string& fntFile);

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    float getMaxLineWidth() const { return dimensions_.width; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // Colour of the glyphs themselves; the node colour (setColor) tints on top.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // System fonts only: a border of outlineSize pixels around every glyph.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void disableEffect();

    // System fonts with a wrap width: the text is drawn smaller (down to half the font size) where that
    // keeps every word whole on its line and, when the height is set too, the lines inside it.
    void setShrinkToFit(bool shrink);
    // The size the text is drawn at: the font size, or less when shrinking to fit.
    float getShownFontSize() const { return float(shownSize_); }

    int getStringNumLines() const { return int(lines_.size()); }
    // Characters no font holds (system fonts: after fallback; bitmap fonts: absent from the .fnt).
    int getMissingGlyphCount() const { return missingGlyphs_; }
    // The rendered text of a system-font label (rendered on demand); null for bitmap fonts or empty text.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;

    // The default font of create() and of labels whose font cannot be found: the fallback list's fonts.
    static void setFallbackFonts(const std::vector<std::string>& files);
    static const std::vector<std::string>& getFallbackFonts();

private:
    struct Line {
        std::size_t begin, end;
        float width;
    };
    void relayout();
    void layoutSystem();
    bool layoutSystemAt(int size);
    void layoutBitmap();
    float lineX(float lineWidth) const;
    float blockTop(float blockHeight) const;
    void renderSystemTexture();
    void drawBitmap(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed);

    std::string text_;
    std::u32string chars_;  // system fonts: in reading order
    std::string fontName_;
    float fontSize_ = 12.f;
    std::string fntFile_;
    std::shared_ptr<const BitmapFont> bitmapFont_;
    bool isBitmap_ = false;
    bool broken_ = false;  // the font could not be used: nothing to show
    bool shrinkToFit_ = false;
    int shownSize_ = 0;

    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outline_ = 0;

    std::unique_ptr<SystemFont> systemFont_;
    std::unique_ptr<TextShaping> shaping_;
    std::vector<Line> lines_;
    int ascent_ = 0;
    float lineHeight_ = 0.f;
    int missingGlyphs_ = 0;
    RefPtr<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine

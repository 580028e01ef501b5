/*
 * Lays out and draws text nodes in two ways: system fonts are rendered into one texture, bitmap
 * fonts are drawn as glyph quads straight from the font's pages. Setters that affect measurement
 * go through relayout(), which rebuilds the lines and the content size and marks the texture
 * stale. Alignment and text colour leave the line breaks alone, so they just mark it stale. The
 * texture is rendered when draw() or getTexture() next asks for it. Lines are index ranges into
 * chars_, so the characters, the shaping and the lines must always come from the same layout pass.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/Bidi.h"
#include "engine/BitmapFont.h"
#include "engine/Quad.h"
#include "engine/SystemFont.h"

namespace engine {
namespace {

// Channel-wise tint where 255 is neutral and fractions are cut: 128 with 128 gives 16384 / 255 =
// 64.
Color4B multiply(const Color4B& a, const Color4B& b) {
    return {uint8_t(unsigned(a.r) * b.r / 255), uint8_t(unsigned(a.g) * b.g / 255),
            uint8_t(unsigned(a.b) * b.b / 255), uint8_t(unsigned(a.a) * b.a / 255)};
}

}  // namespace

Label::Label() { anchorPoint_ = Vec2(0.5f, 0.5f); }
Label::~Label() = default;

Label* Label::create() {
    Label* label = createAutoreleased<Label>();
    if (label) label->relayout();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The fields are filled in directly so that the text is laid out once at the end, not once per
    // setter.
    Label* label = createAutoreleased<Label>();
    if (!label) return nullptr;
    label->text_ = text;
    label->chars_ = text::decodeUtf8(text);
    label->fontName_ = font;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlignment;
    label->vAlign_ = vAlignment;
    label->relayout();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    Label* label = createAutoreleased<Label>();
    if (!label) return nullptr;
    label->text_ = text;
    label->chars_ = text::decodeUtf8(text);
    label->hAlign_ = hAlignment;
    label->dimensions_ = Size(maxLineWidth, 0.f);
    // This also runs the layout, so it has to come after the text, alignment and width are set.
    label->setBMFontFilePath(fntFile);
    return label;
}

void Label::setFallbackFonts(const std::vector<std::string>& files) { SystemFont::setFallbackFonts(files); }
const std::vector<std::string>& Label::getFallbackFonts() { return SystemFont::getFallbackFonts(); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    chars_ = text::decodeUtf8(text);
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    // systemFont_ is part of the test because it is null until a system layout has run; then even
    // an unchanged name needs one.
    if (!isBitmap_ && font == fontName_ && systemFont_) return;
    isBitmap_ = false;
    bitmapFont_.reset();
    fontName_ = font;
    // layoutSystemAt() compares only the size before reusing a font, so a new name takes effect
    // only if the old font is dropped here.
    systemFont_.reset();
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (!isBitmap_ && size == fontSize_ && systemFont_) return;
    fontSize_ = size;
    systemFont_.reset();
    relayout();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    // Set even if the load fails: the label then counts as a broken bitmap label and draws nothing
    // until another font is set.
    isBitmap_ = true;
    fntFile_ = fntFile;
    systemFont_.reset();
    bitmapFont_ = BitmapFont::load(fntFile);
    relayout();
    return bitmapFont_ != nullptr;
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative value means 0, unconstrained, and does not
    // cause a layout when the side is already 0.
    const Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == hAlign_ && v == vAlign_) return;
    hAlign_ = h;
    vAlign_ = v;
    textureDirty_ = true;
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    textureDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    if (isBitmap_) return;
    outlineColor_ = color;
    // Zero or a negative size, including the default -1, becomes a one-pixel outline.
    outline_ = outlineSize > 0 ? outlineSize : 1;
    // The outline widens the box and narrows the wrap width, so a new texture alone would not be
    // enough.
    relayout();
}

void Label::disableEffect() {
    if (outline_ == 0) return;
    outline_ = 0;
    relayout();
}

void Label::relayout() {
    // Decoded afresh because an earlier system layout may have left chars_ reversed.
    chars_ = text::decodeUtf8(text_);
    shaping_.reset();
    lines_.clear();
    missingGlyphs_ = 0;
    ascent_ = 0;
    lineHeight_ = 0.f;
    textureDirty_ = true;
    broken_ = false;
    if (isBitmap_) {
        layoutBitmap();
    } else {
        layoutSystem();
    }
    // With empty text or an unusable font the label keeps just the requested box, which is zero on
    // an unconstrained side.
    if (lines_.empty()) {
        setContentSize(dimensions_);
        return;
    }
    // Room for the outline on both sides: a widest line of 101.3 with outline 2 gives 105.3,
    // rounded up to 106 for system fonts.
    const float pad = float(2 * outline_);
    float widest = 0.f;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    Size size(dimensions_.width > 0.f ? dimensions_.width : widest + pad,
              dimensions_.height > 0.f ? dimensions_.height : float(lines_.size()) * lineHeight_ + pad);
    // The texture has whole pixels and its size is cut to int, so a fraction left here would clip
    // the last column or row.
    if (!isBitmap_) size = Size(std::ceil(size.width), std::ceil(size.height));
    setContentSize(size);
}

void Label::setShrinkToFit(bool shrink) {
    if (shrink == shrinkToFit_) return;
    shrinkToFit_ = shrink;
    relayout();
}

void Label::layoutSystem() {
    const int full = std::max(1, int(std::lround(fontSize_)));
    if (!layoutSystemAt(full) && !broken_) {
        // The largest size that fits (fitting only gets easier as the text shrinks); the smallest
        // allowed when none does.
        int lo = std::max(1, full / 2), hi = full - 1;
        int best = lo;
        // Binary search between half size and one below full. For 24 where 18 is the largest that
        // fits: 17 fits, 20 does not, 18 fits, 19 does not, so best ends at 18.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (layoutSystemAt(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // The last size probed may not be the best one, and font, lines and shaping still belong
        // to that probe, so the chosen size is laid out again.
        layoutSystemAt(best);
    }
}

// Lays the text out at one font size; false when shrinking to fit and the text does not fit at it.
bool Label::layoutSystemAt(int size) {
    if (!systemFont_ || shownSize_ != size) systemFont_ = std::make_unique<SystemFont>(fontName_, size);
    shownSize_ = size;
    // Each probe starts from the original order; reversing the previous probe's characters would
    // undo the reversal.
    chars_ = text::decodeUtf8(text_);
    lines_.clear();
    shaping_.reset();
    if (!systemFont_->usable()) {
        broken_ = true;
        // Reported as fitting because no smaller size would help; broken_ tells the callers there
        // is nothing to show.
        return true;
    }
    if (chars_.empty()) return true;
    const SystemFont& font = *systemFont_;
    std::vector<uint8_t> levels;
    if (bidi::hasArabicLetters(chars_)) {
        // Stored reversed for left-to-right drawing: lay it out in reading order, right to left.
        std::reverse(chars_.begin(), chars_.end());
        levels = bidi::rightToLeftLevels(chars_);
    }
    // Must follow the reversal, since shaping and line ranges refer to positions in the final
    // chars_.
    shaping_ = std::make_unique<SystemFont::Shaping>(font.analyse(chars_, std::move(levels)));
    SystemFont::Shaping& shaping = *shaping_;
    int lineHeight = 0;
    font.metrics(shaping, ascent_, lineHeight);
    lineHeight_ = float(lineHeight);
    missingGlyphs_ = font.missingGlyphs(chars_);
    // Width 100 with outline 3 leaves 94. The floor of 1 keeps a box narrower than its outline
    // from reaching 0, which stands for no wrap width.
    const float maxWidth = dimensions_.width > 0.f ? std::max(1.f, dimensions_.width - float(2 * outline_)) : 0.f;
    const auto measure = [&](size_t b, size_t e) { return font.measure(chars_, shaping, b, e); };
    for (const auto& span : text::breakLines(chars_, maxWidth, measure)) {
        lines_.push_back({span.begin, span.end, measure(span.begin, span.end)});
    }
    // Without a wrap width nothing shrinks, even when a height is set.
    if (!shrinkToFit_ || maxWidth <= 0.f) return true;
    // A word wider than the line would have to be split, so this size counts as too large whatever
    // the height.
    if (text::widestUnbreakable(chars_, measure) > maxWidth) return false;
    return dimensions_.height <= 0.f ||
           float(lines_.size()) * lineHeight_ + float(2 * outline_) <= dimensions_.height;
}

void Label::layoutBitmap() {
    if (!bitmapFont_) {
        broken_ = true;
        return;
    }
    if (chars_.empty()) return;
    const BitmapFont& font = *bitmapFont_;
    lineHeight_ = float(font.lineHeight());
    // Counts each occurrence, not each distinct character; control characters such as newlines are
    // left out.
    for (char32_t c : chars_) missingGlyphs_ += (c >= 0x20 && !font.glyph(c)) ? 1 : 0;
    const auto measure = [&](size_t b, size_t e) {
        int width = 0;
        char32_t previous = 0;
        for (size_t i = b; i < e; ++i) {
            const BitmapGlyph* g = font.glyph(chars_[i]);
            // A character without a glyph takes no space and does not become previous, so kerning
            // applies across it. drawBitmap() must follow the same rule, or drawn lines would not
            // match the measured widths used for alignment.
            if (!g) continue;
            width += g->xAdvance + (previous ? font.kerning(previous, chars_[i]) : 0);
            previous = chars_[i];
        }
        return float(width);
    };
    for (const auto& span : text::breakLines(chars_, dimensions_.width, measure)) {
        lines_.push_back({span.begin, span.end, measure(span.begin, span.end)});
    }
}

// Left edge of a line within the box. In a width of 200 a line of 120 starts at 40 when centred,
// and at 78 when right-aligned with outline 2.
float Label::lineX(float lineWidth) const {
    switch (hAlign_) {
        case TextHAlignment::LEFT: return float(outline_);
        case TextHAlignment::CENTER: return (contentSize_.width - lineWidth) * 0.5f;
        case TextHAlignment::RIGHT: return contentSize_.width - float(outline_) - lineWidth;
    }
    return 0.f;
}

// Distance from the top edge down to the first line, so y grows downwards here, unlike in node
// space.
float Label::blockTop(float blockHeight) const {
    switch (vAlign_) {
        case TextVAlignment::TOP: return float(outline_);
        case TextVAlignment::CENTER: return (contentSize_.height - blockHeight) * 0.5f;
        case TextVAlignment::BOTTOM: return contentSize_.height - float(outline_) - blockHeight;
    }
    return 0.f;
}

void Label::renderSystemTexture() {
    // Cleared before the early returns, so a label with nothing to render is not tried again on
    // each draw until something changes.
    textureDirty_ = false;
    texture_.reset();
    if (isBitmap_ || broken_ || lines_.empty() || !systemFont_ || !shaping_) return;
    const int w = int(contentSize_.width), h = int(contentSize_.height);
    // Multiplied as size_t because the product of two large sides could overflow int.
    if (w <= 0 || h <= 0 || size_t(w) * size_t(h) > size_t(8192) * 8192) return;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    // Transparent pixels carry the text colour so filtered edges do not darken.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = textColor_.r;
        rgba[i + 1] = textColor_.g;
        rgba[i + 2] = textColor_.b;
    }
    const float top = blockTop(float(lines_.size()) * lineHeight_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const int x = int(std::lround(lineX(l.width)));
        const int y = int(std::lround(top + float(i) * lineHeight_));
        // Only the text colour goes into the pixels. The node's colour is applied to the quad in
        // draw(), so tinting or fading the node needs no new texture.
        systemFont_->render(chars_, *shaping_, l.begin, l.end, rgba, w, h, x, y, ascent_, textColor_, outline_,
                            outlineColor_);
    }
    texture_ = Texture2D::createWithPixels(w, h, std::move(rgba));
}

Texture2D* Label::getTexture() {
    if (textureDirty_) renderSystemTexture();
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    if (broken_ || lines_.empty()) return;
    if (isBitmap_) {
        drawBitmap(renderer, nodeToWorld, displayed);
        return;
    }
    Texture2D* texture = getTexture();
    if (!texture) return;
    Vertex quad[4];
    makeQuad(quad, nodeToWorld, Rect(Vec2::ZERO, texture->getContentSize()), UvRect{}, displayed);
    renderer.drawQuad(texture, BlendMode::Alpha, quad);
}

void Label::drawBitmap(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    // Not null here: layoutBitmap() sets broken_ when the font is missing, and draw() returns
    // early on that.
    const BitmapFont& font = *bitmapFont_;
    // The page images do not contain the text colour, so it is combined with the node's colour for
    // each draw.
    const Color4B color = multiply(displayed, textColor_);
    const float height = contentSize_.height;
    const float top = blockTop(float(lines_.size()) * lineHeight_);
    // A draw call uses one texture, so the whole text is walked once per page and only that page's
    // glyphs are emitted.
    for (size_t page = 0; page < font.pageCount(); ++page) {
        Texture2D* texture = font.page(int(page));
        if (!texture || texture->isEmpty()) continue;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        auto flush = [&] {
            if (!indices.empty()) {
                renderer.drawTriangles(texture, BlendMode::Alpha, vertices.data(), vertices.size(), indices.data(),
                                       indices.size());
            }
            vertices.clear();
            indices.clear();
        };
        for (size_t i = 0; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            float penX = lineX(l.width);
            const float lineTop = top + float(i) * lineHeight_;
            char32_t previous = 0;
            for (size_t k = l.begin; k < l.end; ++k) {
                const BitmapGlyph* g = font.glyph(chars_[k]);
                if (!g) continue;
                if (previous) penX += float(font.kerning(previous, chars_[k]));
                previous = chars_[k];
                // Blank glyphs and those of other pages emit no quad but still move the pen below,
                // which keeps positions the same in each pass.
                if (size_t(g->page) == page && g->width > 0 && g->height > 0) {
                    // Flips to node space, where y grows upwards: height 100, line top 20 and
                    // offset 5 put the glyph's top at 75.
                    const float yTop = height - (lineTop + float(g->yOffset));
                    const Rect local(penX + float(g->xOffset), yTop - float(g->height), float(g->width),
                                     float(g->height));
                    const UvRect uv = UvRect::ofPixels(
                        *texture, Rect(float(g->x), float(g->y), float(g->width), float(g->height)));
                    Vertex quad[4];
                    makeQuad(quad, nodeToWorld, local, uv, color);
                    // Indices are 16-bit. Flushing at 65532 vertices keeps the highest index at
                    // 65531; beyond the range, base would wrap round to earlier glyphs.
                    if (vertices.size() + 4 > 65532) flush();
                    const auto base = uint16_t(vertices.size());
                    vertices.insert(vertices.end(), quad, quad + 4);
                    // Two triangles sharing the 0-2 diagonal: base 8 gives 8, 9, 10 and 8, 10, 11.
                    for (uint16_t idx : {0, 1, 2, 0, 2, 3}) indices.push_back(uint16_t(base + idx));
                }
                penX += float(g->xAdvance);
            }
        }
        // Sends what is left for this page before the next pass switches texture.
        flush();
    }
}

}  // namespace engine

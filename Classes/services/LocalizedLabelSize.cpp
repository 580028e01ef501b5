// The measuring helpers of the localization service: sizes of bitmap-font
// labels of the English text, used to fit translated labels to the English layout.
#include <cstdarg>
#include <cstdio>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "services/Localized.h"

namespace vx {
namespace {

// Multiplies both scales of the label by `factor`.
void multiplyScale(engine::Label* label, float factor) {
    label->setScaleX(label->getScaleX() * factor);
    label->setScaleY(label->getScaleY() * factor);
}

}  // namespace

engine::Size localized::englishLabelSize(const char* fontFile, const std::string& text) {
    // Our labels take a line width as their box width, so the text is measured unbounded
    // first and bounded only when it is wider than the limit (then it wraps at the limit).
    const float maxLineWidth = 2.0f * engine::Director::getInstance()->getWinSize().width;
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::CENTER);
    if (!label) return engine::Size();
    if (label->getContentSize().width <= maxLineWidth) return label->getContentSize();
    label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::CENTER, maxLineWidth);
    return label ? label->getContentSize() : engine::Size();
}

engine::Size localized::getEnLabelSize(const char* fontFile, const char* key) {
    return englishLabelSize(fontFile, getEnString(key));
}

engine::Size localized::getEnLabelSizeF(const char* fontFile, const char* key, ...) {
    va_list args;
    va_start(args, key);
    const std::string text = formatKey(enStrings, key, args);
    va_end(args);
    return englishLabelSize(fontFile, text);
}

void localized::scaleLabelToFitEng(engine::Label* label, const char* fontFile, const char* key) {
    const float english = getEnLabelSize(fontFile, key).width;
    const float own = label->getContentSize().width;
    if (english < own) multiplyScale(label, english / own);
}

void localized::scaleLabelToFitEng(engine::Label* label, const char* fontFile) {
    const float reference = englishLabelSize(fontFile, label->getString()).width;
    const float own = label->getContentSize().width;
    if (reference < own) multiplyScale(label, reference / own);
}

void localized::scaleLabelToFitEngF(engine::Label* label, const char* fontFile, const char* key, ...) {
    va_list args;
    va_start(args, key);
    const std::string text = formatKey(enStrings, key, args);
    va_end(args);
    const float english = englishLabelSize(fontFile, text).width;
    const float own = label->getContentSize().width;
    if (own <= 0.0f) {
        // Nothing to measure against: a scale of infinity would hide the label for good.
        engine::log("localized: label to fit has no width; scale kept");
        return;
    }
    multiplyScale(label, english / own);
}

}  // namespace vx

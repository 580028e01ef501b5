#include "ui/Header.h"

#include "shell/ViewSettings.h"

namespace Game {

namespace {
// Where the window is wider than the canvas the strip reaches its edges: its rounded end (the
// first kCap points of the picture) moves out to the window's edge and a plain piece of it (the
// kFill points after) is stretched over the gap, so the dots keep their shape.
constexpr float kCap = 60.f;
constexpr float kFill = 40.f;

// `side` -1 for the left end, 1 for the right; `spare` how far past the picture it must reach.
void addEnd(Header* header, int side, float spare) {
    engine::Texture2D* texture = header->getTexture();
    const engine::Size size = header->getContentSize();
    const float capX = side < 0 ? 0.f : size.width - kCap;
    const float fillX = side < 0 ? kCap : size.width - kCap - kFill;
    engine::Sprite* fill = engine::Sprite::createWithTexture(texture, engine::Rect(fillX, 0.f, kFill, size.height));
    engine::Sprite* cap = engine::Sprite::createWithTexture(texture, engine::Rect(capX, 0.f, kCap, size.height));
    if (!fill || !cap) return;
    fill->setAnchorPoint(engine::Vec2(0.f, 0.f));
    fill->setScaleX(spare / kFill);
    fill->setPosition(side < 0 ? kCap - spare : size.width - kCap, 0.f);
    header->addChild(fill);
    cap->setAnchorPoint(engine::Vec2(0.f, 0.f));
    cap->setPosition(side < 0 ? -spare : size.width + spare - kCap, 0.f);
    header->addChild(cap);
}
}  // namespace

Header* Header::create() {
    return engine::createAutoreleased<Header>();
}

bool Header::init() {
    initWithFile(ViewSettings::kHeaderImage);
    const engine::Rect window = ViewSettings::getBleedRect();
    const float g = ViewSettings::getGuiScale();
    setScale(g);
    setAnchorPoint(engine::Vec2(0.5f, 1.f));
    setPosition(window.getMidX(), window.getMaxY());
    // The picture's points that the window has to spare on each side.
    const float width = getContentSize().width;
    const float spare = g > 0.f ? (window.size.width / g - width) * 0.5f : 0.f;
    if (spare > 0.5f && getTexture() && width >= 2.f * (kCap + kFill)) {
        addEnd(this, -1, spare);
        addEnd(this, 1, spare);
    }
    return true;
}

}  // namespace Game

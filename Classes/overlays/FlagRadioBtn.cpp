#include "overlays/FlagRadioBtn.h"

#include <algorithm>
#include <new>

#include "data/DataUtils.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "services/LocLabel.h"
#include "services/SettingsManager.h"
#include "services/TextureManager.h"

namespace Game {

namespace {
const engine::Color3B kNameBlue(0, 96, 191);
const engine::Color3B kNameBlack(0, 0, 0);
const engine::Color3B kWordGrey(70, 90, 120);
constexpr float kNameSize = 40.f;
constexpr float kOwnNameSize = 34.f;
constexpr float kWordSize = 26.f;
constexpr float kMarkX = 70.f;
constexpr float kNameShiftX = 30.f;
constexpr float kNameMargin = 10.f;
// Where the own name (above) and the current language's word (below) meet, as a share of the strip;
// the gap between their glyphs there, and the room kept clear at the strip's top and bottom.
constexpr float kNamesMeet = 0.40f;
constexpr float kNamesGap = 4.f;
constexpr float kInkMargin = 8.f;
constexpr uint8_t kInkAlpha = 60;

// The span of a label's box that its glyphs cover, bottom and top in the label's own points. Boxes of
// some scripts carry much empty line space, so two names are stacked by their ink, not their boxes.
bool inkSpan(engine::Label* label, float& low, float& high) {
    engine::Texture2D* texture = label->getTexture();
    if (!texture || texture->getPixelsHigh() <= 0) return false;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (texture->alphaAt(x, y) < kInkAlpha) continue;
            if (top < 0) top = y;
            bottom = y;
            break;
        }
    }
    if (top < 0) return false;
    const float unit = label->getContentSize().height / float(h);  // texture rows run downwards
    high = float(h - top) * unit;
    low = float(h - 1 - bottom) * unit;
    return true;
}

// fitName's rule for one label: centred on its place, shrunk to the room between the mark and the
// strip's end and to an ink no taller than `inkRoom`, its ink's foot at `foot` (or its ink's top at
// `head` when foot is negative).
void placeByInk(engine::Label* label, float x, float left, float right, float inkRoom, float foot, float head) {
    label->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const float room = 2.f * std::min(x - left, right - x);
    const engine::Size size = label->getContentSize();
    float scale = size.width > room && size.width > 0.f ? room / size.width : 1.f;
    float low = 0.f, high = size.height;
    if (!inkSpan(label, low, high)) {
        low = 0.f;
        high = size.height;
    }
    if ((high - low) * scale > inkRoom && high > low) scale = inkRoom / (high - low);
    label->setScale(scale);
    label->setPosition(x, foot >= 0.f ? foot - low * scale : head - high * scale);
}

}  // namespace

// Returns null when allocation or init fails, after deleting the half-built entry. On success the
// entry is autoreleased, so a caller who wants to keep it adds it to a parent or retains it.
FlagRadioBtn* FlagRadioBtn::create(Language language, TapCallback tapCallback) {
    auto* entry = new (std::nothrow) FlagRadioBtn();
    if (!entry || !entry->init(language, std::move(tapCallback))) {
        delete entry;
        return nullptr;
    }
    entry->autorelease();
    return entry;
}

FlagRadioBtn::FlagRadioBtn() {
    DownloadManager::shared()->addObserver(this);
}

FlagRadioBtn::~FlagRadioBtn() {
    // The result may be empty, so an entry that outlives the manager skips the removal.
    if (auto manager = DownloadManager::sharedIfCreated()) manager->removeObserver(this);
}

bool FlagRadioBtn::init(Language entryLanguage, TapCallback callback) {
    if (!engine::Widget::init()) return false;
    language = entryLanguage;
    tapCallback = std::move(callback);
    std::shared_ptr<TextureManager> textures = TextureManager::shared();

    radioMark = textures->createSprite(LanguageUnselected);
    radioMark->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    radioMark->setScale(1.f);

    stripNormal = textures->createSprite(LanguageStripNormal);
    stripNormal->setAnchorPoint(engine::Vec2::ZERO);
    addChild(stripNormal);
    stripPressed = textures->createSprite(LanguageStripPressed);
    stripPressed->setAnchorPoint(engine::Vec2::ZERO);
    stripPressed->setVisible(false);
    addChild(stripPressed);

    nameLabel = LocLabel::createWithSystemFont(languageDisplayNameKey(language), textures->getSystemFontName(MainFont),
                                               kNameSize);
    nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    nameLabel->setColor(kNameBlue);
    // Labels take Arabic in the string files' stored order (reversed); the table holds reading order.
    std::string own = languageOwnName(language);
    if (isUtf8StringContainsArabicSymbols(own)) own = getReversedUtf8String(own);
    ownNameLabel = engine::Label::createWithSystemFont(own, textures->getSystemFontName(MainFont), kOwnNameSize);
    ownNameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ownNameLabel->setColor(kNameBlack);

    const engine::Size size = stripNormal->getContentSize();
    setContentSize(size);
    radioMark->setPosition(kMarkX, size.height * 0.5f);
    addChild(radioMark);
    addChild(ownNameLabel);
    addChild(nameLabel);
    fitName();

    engine::Button* touchArea = engine::Button::create(textures->getTextureFileName(WhitePixel));
    touchArea->setScale9Enabled(true);
    touchArea->setOpacity(1);
    touchArea->setContentSize(size);
    touchArea->setAnchorPoint(engine::Vec2::ZERO);
    touchArea->addClickEventListener([this](engine::Ref*) {
        if (tapCallback) tapCallback(this);
    });
    addChild(touchArea);
    return true;
}

void FlagRadioBtn::setChecked() {
    radioMark->setTexture(TextureManager::shared()->getTextureFileName(LanguageSelected));
    stripPressed->setVisible(true);
    stripNormal->setVisible(false);
}

void FlagRadioBtn::setUnchecked() {
    radioMark->setTexture(TextureManager::shared()->getTextureFileName(LanguageUnselected));
    stripPressed->setVisible(false);
    stripNormal->setVisible(true);
}

void FlagRadioBtn::fitName() {
    const engine::Size size = getContentSize();
    const float x = size.width * 0.5f + kNameShiftX;
    // In its own language the entry's word already is its own name.
    const bool same = ownNameLabel->getString().empty() || language == SettingsManager::shared()->getLanguage() ||
                      nameLabel->getString() == ownNameLabel->getString();
    ownNameLabel->setVisible(!same);
    nameLabel->setColor(same ? kNameBlack : kWordGrey);
    const float left = radioMark->getPositionX() + radioMark->getContentSize().width + kNameMargin;
    const float right = size.width - kNameMargin;
    if (same) {
        // alone: centred on the strip as before
        nameLabel->setSystemFontSize(kNameSize);
        nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        nameLabel->setPosition(x, size.height * 0.5f);
        const float room = 2.f * std::min(x - left, right - x);
        const float width = nameLabel->getContentSize().width;
        nameLabel->setScale(width > room && width > 0.f ? room / width : 1.f);
        return;
    }
    nameLabel->setSystemFontSize(kWordSize);
    const float meet = size.height * kNamesMeet;
    placeByInk(ownNameLabel, x, left, right, size.height - meet - kInkMargin - kNamesGap, meet + kNamesGap, -1.f);
    placeByInk(nameLabel, x, left, right, meet - kInkMargin, -1.f, meet);
}

// The pressed strip's visibility is the checked state itself, with no separate flag; init hides
// it, so a new entry is unchecked.
bool FlagRadioBtn::isChecked() const {
    return stripPressed->isVisible();
}

// The event does not say which pack finished, so the entry asks about its own language.
void FlagRadioBtn::onDownloadingFinished() {
    if (DownloadManager::shared()->isSoundPackInstalled(language)) addInstalledLabel();
}

}  // namespace Game

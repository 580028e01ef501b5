/*
 * Builds one language row from sprites, a label and an almost invisible button on top, and
 * switches its look between checked and unchecked. A tap only calls the callback with this entry;
 * the look changes when setChecked or setUnchecked is called. The entry is registered with the
 * download manager for its whole life, so that it hears when a download finishes.
 */
#include "overlays/FlagRadioBtn.h"

#include <algorithm>
#include <new>

#include "engine/Button.h"
#include "engine/Sprite.h"
#include "services/LocLabel.h"
#include "services/TextureManager.h"

namespace Game {

namespace {
const engine::Color3B kNameBlue(0, 96, 191);
const engine::Color3B kNameBlack(0, 0, 0);
constexpr float kNameSize = 40.f;
constexpr float kMarkX = 70.f;
constexpr float kNameShiftX = 30.f;
constexpr float kNameMargin = 10.f;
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

    // The normal strip sets the size of the whole entry, from which the mark, name and touch area
    // are laid out.
    const engine::Size size = stripNormal->getContentSize();
    setContentSize(size);
    radioMark->setPosition(kMarkX, size.height * 0.5f);
    addChild(radioMark);
    nameLabel->setPosition(size.width * 0.5f + kNameShiftX, size.height * 0.5f);
    addChild(nameLabel);
    // Needs the entry's size and the places of mark and name, so it follows all three.
    fitName();

    engine::Button* touchArea = engine::Button::create(textures->getTextureFileName(WhitePixel));
    touchArea->setScale9Enabled(true);
    touchArea->setOpacity(1);
    touchArea->setContentSize(size);
    touchArea->setAnchorPoint(engine::Vec2::ZERO);
    touchArea->addClickEventListener([this](engine::Ref*) {
        if (tapCallback) tapCallback(this);
    });
    // Added last, so that it lies over the strips, mark and name and takes the taps on them.
    addChild(touchArea);
    return true;
}

void FlagRadioBtn::setChecked() {
    radioMark->setTexture(TextureManager::shared()->getTextureFileName(LanguageSelected));
    nameLabel->setColor(kNameBlack);
    stripPressed->setVisible(true);
    stripNormal->setVisible(false);
}

void FlagRadioBtn::setUnchecked() {
    radioMark->setTexture(TextureManager::shared()->getTextureFileName(LanguageUnselected));
    nameLabel->setColor(kNameBlack);
    stripPressed->setVisible(false);
    stripNormal->setVisible(true);
}

void FlagRadioBtn::fitName() {
    // Centred on its place: room to the check mark on the left and to the strip's end on the right.
    const float centre = nameLabel->getPositionX();
    // The mark is anchored at its left edge, so its x plus its width is its right edge. With a
    // mark 60 wide at 70 and a strip 600 wide, left is 140, right 590 and the centre 330; the
    // smaller half is 190, so room is 380 and a name 475 wide is scaled to 0.8.
    const float left = radioMark->getPositionX() + radioMark->getContentSize().width + kNameMargin;
    const float right = getContentSize().width - kNameMargin;
    const float room = 2.f * std::min(centre - left, right - centre);
    const float width = nameLabel->getContentSize().width;
    // A name that fits gets scale 1, which also undoes the shrinking for an earlier, longer text.
    nameLabel->setScale(width > room && width > 0.f ? room / width : 1.f);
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

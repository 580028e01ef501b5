/*
 * Makes a button that advertises another app: a picture with a second one behind it, a name below,
 * and a link that opens on a tap. The type serves as an index into the picture table here and into
 * the names and links of the build settings, so all three must keep the same order. A type outside
 * the table gets a plain white pixel, with no name and no picture behind.
 */
#include "overlays/MoreAppsButton.h"

#include <new>

#include "data/GameTables.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "overlays/ShareTexts.h"
#include "services/TextureManager.h"

namespace Game {

namespace {

struct AppEntry {
    TextureNames picture;
    TextureNames behind;
    const char* pictureName;  // says what the picture shows, for builds whose settings name no apps
};

// Indexed by MoreAppsButtonType; names and links are build settings at the same index.
const AppEntry kApps[] = {
    {MoreAppsIcon1, MoreAppsBackground1, "Little Train"},
    {MoreAppsIcon2, MoreAppsBackground2, "Puzzle Box"},
    {MoreAppsIcon3, MoreAppsBackground3, "Paint & Play"},
    {MoreAppsIcon4, MoreAppsBackground4, "Fish Pond"},
};
// Follows the table's length, so a new row is accepted by create() at once; the settings' names
// and links then need an entry at that index too.
constexpr int kAppCount = int(sizeof(kApps) / sizeof(kApps[0]));

constexpr float kNameSize = 40.f;
constexpr float kNameY = -60.f;
constexpr float kNameExtraWidth = 200.f;

}  // namespace

MoreAppsButton* MoreAppsButton::create(MoreAppsButtonType type) {
    auto* button = new (std::nothrow) MoreAppsButton();
    if (!button) return nullptr;
    const int index = static_cast<int>(type);
    const bool known = index >= 0 && index < kAppCount;
    std::shared_ptr<TextureManager> textures = TextureManager::shared();
    button->init(textures->getTextureFileName(known ? kApps[index].picture : WhitePixel), "", "",
                 engine::Widget::TextureResType::LOCAL);
    button->setPressedActionEnabled(true);
    button->autorelease();
    // Read after init(), because the size comes from the picture loaded there.
    const engine::Size size = button->getContentSize();
    std::string name;
    if (known) {
        button->link = gamemetadata::moreAppsLinks()[std::size_t(index)];
        name = gamemetadata::moreAppsNames()[std::size_t(index)];
        if (name.empty()) name = kApps[index].pictureName;
        engine::Sprite* behind = textures->createSprite(kApps[index].behind);
        behind->setPosition(size.width * 0.5f, size.height * 0.5f);
        // The negative order draws it beneath the button's own picture.
        button->addChild(behind, -1);
    }
    engine::Label* label = engine::Label::createWithSystemFont(name, textures->getSystemFontName(MainFont), kNameSize);
    label->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // The label hangs by its top edge 60 points below the button's foot.
    label->setPosition(size.width * 0.5f, kNameY);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
    // The name may reach 100 points past the button on each side; a height of 0 lets it wrap to as
    // many lines as it needs.
    label->setDimensions(size.width + kNameExtraWidth, 0.f);
    label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    button->addChild(label);
    button->nameLabel = label;

    button->addTouchEventListener([button](engine::Ref*, engine::Widget::TouchEventType event) {
        // Only a touch that ends on the button opens the link; a cancelled one does nothing.
        if (event == engine::Widget::TouchEventType::ENDED) openExternalUrl("MoreAppsButton", button->link);
    });
    return button;
}

}  // namespace Game

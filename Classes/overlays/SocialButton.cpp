/*
 * Builds a picture button for a given type and turns an accepted release into one outgoing action.
 * Creation finds the two pictures in a table, copies the translated texts into the button and
 * hooks up its touch listener. Touches then go through onTouch, which times the press when the
 * gate is on, and only a release that passes reaches runTapAction. That switch hands the stored
 * texts and the gamemetadata addresses to the social bridge, the helper bridge or openExternalUrl.
 */
#include "overlays/SocialButton.h"

#include <new>

#include "bridges/Helper.h"
#include "bridges/SocialUtl.h"
#include "data/GameTables.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "overlays/ShareTexts.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "services/TextureManager.h"
#include "ui/WarningMessageBox.h"

namespace Game {

namespace {

const char* const kGateWarningKey = "Long press and hold for 3 seconds to open";

struct SocialLook {
    SocialButtonType type;
    int normal;  // texture registry entries; the e-mail pair is not registered and shows the error image
    int pressed;
};

// Searched by type, so the order of rows is free except for the None row, which lookOf reaches by
// its index.
const SocialLook kLooks[] = {
    {SocialButtonType::Facebook, ReviewFacebookNormal, ReviewFacebookPressed},
    {SocialButtonType::Twitter, ReviewTwitterNormal, ReviewTwitterPressed},
    {SocialButtonType::GooglePlus, ReviewGooglePlusNormal, ReviewGooglePlusPressed},
    {SocialButtonType::Email, 11, 12},
    {SocialButtonType::Website, ReviewWebsiteNormal, ReviewWebsitePressed},
    {SocialButtonType::Rate, ReviewRateNormal, ReviewRatePressed},
    {SocialButtonType::None, WhitePixel, WhitePixel},
    {SocialButtonType::Share, ReviewShareNormal, ReviewSharePressed},
};

const SocialLook& lookOf(SocialButtonType type) {
    for (const SocialLook& look : kLooks) {
        if (look.type == type) return look;
    }
    // Index 6 is the None row, so a type missing from the table gets the white pixel. Adding or
    // removing a row above it means changing this number.
    return kLooks[6];
}

}  // namespace

SocialButton* SocialButton::create(SocialButtonType type, bool needsLongPress) {
    auto* button = new (std::nothrow) SocialButton();
    if (!button) return nullptr;
    button->type = type;
    button->longPress = needsLongPress;
    std::shared_ptr<vx::localized> texts = vx::localized::shared();
    // The texts are copied once here, so an existing button keeps its wording if the language
    // changes later.
    button->shareText = texts->getLocString("SHARE CONTENT");
    button->mailText = texts->getLocString("EMAIL SHARE CONTENT");
    button->mailSubject = texts->getLocString("EMAIL SHARE SUBJECT");
    const SocialLook& look = lookOf(type);
    std::shared_ptr<TextureManager> textures = TextureManager::shared();
    button->init(textures->getTextureFileName(static_cast<TextureNames>(look.normal)),
                 textures->getTextureFileName(static_cast<TextureNames>(look.pressed)), "",
                 engine::Widget::TextureResType::LOCAL);
    button->autorelease();
    // The raw pointer does not retain the button, so its own listener cannot keep it alive.
    button->addTouchEventListener([button](engine::Ref*, engine::Widget::TouchEventType event) { button->onTouch(event); });
    return button;
}

void SocialButton::onTouch(engine::Widget::TouchEventType event) {
    switch (event) {
        case engine::Widget::TouchEventType::BEGAN:
            if (longPress) pressStartTime = engine::Clock::nowMillis();
            break;
        case engine::Widget::TouchEventType::ENDED:
            // Judged only on release, against the latest BEGAN: pressed at 10000 and released at
            // 12999 makes 2999 ms and gets the warning, while 13000 passes. Holding past the limit
            // does nothing until the finger lifts.
            if (longPress && engine::Clock::nowMillis() - pressStartTime < kLongPressMs) {
                if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
                    scene->addChild(WarningMessageBox::create(kGateWarningKey, false));
                }
                // Outside the scene check, so a short press is refused even when no scene is
                // running to show the warning.
                return;
            }
            runTapAction();
            break;
        case engine::Widget::TouchEventType::MOVED:
        case engine::Widget::TouchEventType::CANCELED:
            break;
    }
}

void SocialButton::runTapAction() {
    const std::string& storeUrl = gamemetadata::storeUrl();
    switch (type) {
        case SocialButtonType::Facebook:
            SocialUtl::getInstance()->shareFacebook(shareText, storeUrl, gamemetadata::shareImageUrl());
            break;
        case SocialButtonType::Twitter:
            SocialUtl::getInstance()->shareTwitter(shareText, storeUrl);
            break;
        case SocialButtonType::GooglePlus:
            SocialUtl::getInstance()->shareGP(shareText, storeUrl);
            break;
        case SocialButtonType::Email:
            vx::Helper::shared()->presentEmailComposer(
                {"", mailSubject, shareEmailBody(mailText, storeUrl, gamemetadata::shareTitle),
                 {gamemetadata::supportEmail()}});
            break;
        case SocialButtonType::Website:
            openExternalUrl("SocialButton", gamemetadata::websiteUrl());
            break;
        case SocialButtonType::Rate:
            // Recorded first: the store page may not open at all.
            SettingsManager::shared()->setRated();
            openExternalUrl("SocialButton", storeUrl);
            break;
        case SocialButtonType::Share:
            // This call takes a single string, so the link is worked into the text; the network
            // calls above take text and link separately.
            vx::Helper::shared()->nativeShareText(shareMessage(shareText, storeUrl));
            break;
        case SocialButtonType::None:
            break;
    }
}

}  // namespace Game

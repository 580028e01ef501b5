/*
 * Shows the text of a key and swaps it when the language changes. Construction registers the label
 * with the settings, which call it back once the new texts are loaded. Destruction unregisters it,
 * because the settings keep a bare pointer.
 */
#include "services/LocLabel.h"

#include <new>

#include "services/Localized.h"

namespace Game {

LocLabel* LocLabel::createWithSystemFont(std::string key, std::string fontName, float fontSize) {
    LocLabel* label = new (std::nothrow) LocLabel();
    if (!label) return nullptr;
    label->key = std::move(key);
    label->setSystemFontName(fontName);
    label->setSystemFontSize(fontSize);
    label->setDimensions(0, 0);
    // The key has to be stored before this, since translate looks up whatever it holds.
    label->translate();
    label->autorelease();
    return label;
}

LocLabel::LocLabel() {
    SettingsManager::shared()->addObserver(this);
}

LocLabel::~LocLabel() {
    // The settings outlive every label in the game; tests may have dropped them already.
    if (auto settings = SettingsManager::sharedIfCreated()) settings->removeObserver(this);
}

void LocLabel::setKey(std::string newKey) {
    key = std::move(newKey);
    translate();
}

void LocLabel::onLanguageChanged(Language) {
    translate();
}

void LocLabel::translate() {
    setString(vx::localized::shared()->getLocString(key.c_str()));
}

}  // namespace Game

#pragma once
// A system-font label bound to a text key: it shows the key's text in the
// current language and translates itself again whenever the language changes.
#include <string>

#include "engine/Label.h"
#include "services/SettingsManager.h"

namespace Game {

class LocLabel : public engine::Label, public SettingsManagerObserver {
public:
    static LocLabel* createWithSystemFont(std::string key, std::string fontName, float fontSize);

    LocLabel();
    ~LocLabel() override;

    void setKey(std::string newKey);
    const std::string& getKey() const { return key; }

    void onLanguageChanged(Language language) override;

private:
    void translate();

    std::string key;
};

}  // namespace Game

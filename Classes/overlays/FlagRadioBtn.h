#pragma once
// One language of the language window: a strip with a round check mark and
// the language's name, checked or not, with a touch area over all of it.
#include <functional>

#include "engine/Widget.h"
#include "services/DownloadManager.h"
#include "services/Language.h"

namespace engine {
class Sprite;
}

namespace Game {

class LocLabel;

class FlagRadioBtn : public engine::Widget, public DownloadManagerObserver {
public:
    using TapCallback = std::function<void(FlagRadioBtn*)>;

    static FlagRadioBtn* create(Language language, TapCallback tapCallback);
    FlagRadioBtn();
    ~FlagRadioBtn() override;

    void setChecked();
    void setUnchecked();
    bool isChecked() const;
    // Shrinks the name when its text would run over the check mark or off the strip; the
    // language window calls it again after a change of language.
    void fitName();
    // Hooks for a voice pack's installed mark and download button; nothing is shown yet.
    void addInstalledLabel() {}
    void addDownloadBtn() {}
    void onDownloadingFinished() override;

    Language getLanguage() const { return language; }
    LocLabel* getNameLabel() const { return nameLabel; }
    engine::Sprite* getRadioMark() const { return radioMark; }

private:
    bool init(Language language, TapCallback tapCallback);

    Language language = English;
    TapCallback tapCallback;
    LocLabel* nameLabel = nullptr;
    engine::Sprite* radioMark = nullptr;
    engine::Sprite* stripPressed = nullptr;
    engine::Sprite* stripNormal = nullptr;
};

}  // namespace Game

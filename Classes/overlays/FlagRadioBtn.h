#pragma once
// One language of the language window: a strip with a round check mark, the
// language's own name (in its own script, so anyone finds their language) and
// under it the current language's word for it, checked or not, with a touch
// area over all of it.
#include <functional>

#include "engine/Widget.h"
#include "services/DownloadManager.h"
#include "services/Language.h"

namespace engine {
class Label;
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
    // Lays out the two names (one alone when they read the same) and shrinks either when its text
    // would run over the check mark or off the strip; the language window calls it again after a
    // change of language.
    void fitName();
    // Hooks for a voice pack's installed mark and download button; nothing is shown yet.
    void addInstalledLabel() {}
    void addDownloadBtn() {}
    void onDownloadingFinished() override;

    Language getLanguage() const { return language; }
    LocLabel* getNameLabel() const { return nameLabel; }
    engine::Label* getOwnNameLabel() const { return ownNameLabel; }
    engine::Sprite* getRadioMark() const { return radioMark; }

private:
    bool init(Language language, TapCallback tapCallback);

    Language language = English;
    TapCallback tapCallback;
    LocLabel* nameLabel = nullptr;
    engine::Label* ownNameLabel = nullptr;
    engine::Sprite* radioMark = nullptr;
    engine::Sprite* stripPressed = nullptr;
    engine::Sprite* stripNormal = nullptr;
};

}  // namespace Game

#pragma once
// The grown-ups' window to choose the language of texts and voices: a
// scrolling column of the supported languages with one checked, the social
// buttons and a suggestion button below it; a "Grown-ups" button turns it to
// the page of sound, volume and play time.
#include <vector>

#include "ui/ModalLayer.h"

namespace engine {
class ScrollView;
}

namespace Game {

class FlagRadioBtn;
class GrownUpsPanel;

class LanguagesLayer : public ModalLayer {
public:
    static constexpr int kTag = 17188;

    static LanguagesLayer* create();
    void show();
    // The closing animation; the layer then removes itself.
    void close();

    const std::vector<FlagRadioBtn*>& getFlagButtons() const { return flagButtons; }
    engine::Node* getWindow() const { return window; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    GrownUpsPanel* getGrownUpsPanel() const { return grownUps; }
    engine::Node* getGrownUpsButton() const { return grownUpsButton; }
    // Turns the window to the grown-ups' page, or back to the language list.
    void showGrownUps(bool shown);

private:
    bool build();
    void onEntryTapped(FlagRadioBtn* entry);
    void showCheckedEntry();
    void addGrownUps(float buttonY);

    std::vector<FlagRadioBtn*> flagButtons;
    engine::Node* window = nullptr;
    engine::ScrollView* scrollView = nullptr;
    GrownUpsPanel* grownUps = nullptr;
    engine::Node* grownUpsButton = nullptr;
    engine::Node* closeButton = nullptr;
};

}  // namespace Game

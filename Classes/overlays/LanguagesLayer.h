#pragma once
// The grown-ups' window to choose the language of texts and voices: a
// scrolling column of the supported languages with one checked, the social
// buttons and a suggestion button below it.
#include <vector>

#include "ui/ModalLayer.h"

namespace engine {
class ScrollView;
}

namespace Game {

class FlagRadioBtn;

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

private:
    bool build();
    void onEntryTapped(FlagRadioBtn* entry);
    void showCheckedEntry();

    std::vector<FlagRadioBtn*> flagButtons;
    engine::Node* window = nullptr;
    engine::ScrollView* scrollView = nullptr;
};

}  // namespace Game

#pragma once
// The grown-ups' page of the language window: the sound switch, the game's own
// volume and the play-time limit, each a row of choices with the current one
// lit. It lies over the language list in the same window picture, so the
// window keeps its place, size and close button; its "Languages" button leads
// back to the list.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {
class Button;
}

namespace Game {

class LocLabel;

class GrownUpsPanel : public engine::Node {
public:
    // One choice of a row: its text key and what choosing it does.
    struct Choice {
        std::string key;
        std::function<void()> choose;
        std::function<bool()> isCurrent;
    };
    struct Row {
        std::string title;
        std::vector<Choice> choices;
    };

    // `size`: the window picture's; `onBack`: back to the language list.
    static GrownUpsPanel* create(const engine::Size& size, std::function<void()> onBack);
    // The sound, volume and play-time rows, in that order.
    static std::vector<Row> rows();

    // Shown or hidden with its touches.
    void setShown(bool shown);
    bool isShown() const { return isVisible(); }

    // The choice buttons, row by row, in the order of rows(); what the tests tap.
    const std::vector<std::vector<engine::Button*>>& getChoiceButtons() const { return buttons; }
    engine::Button* getBackButton() const { return backButton; }
    // Lights the current choice of every row.
    void refresh();

private:
    bool build(const engine::Size& size, std::function<void()> onBack);
    void choose(std::size_t row, std::size_t choice);

    std::vector<Row> table;
    std::vector<std::vector<engine::Button*>> buttons;
    std::vector<std::vector<LocLabel*>> labels;
    engine::Button* backButton = nullptr;
};

}  // namespace Game

/*
 * Builds a page of choice buttons from a table and keeps it in step with the settings. rows()
 * gives each choice two functions, one that applies it and one that tells whether it is current.
 * build() makes a button and a label for each choice, and from then on the table, the buttons and
 * the labels share the same row and choice indexes. A tap goes through choose(), which applies the
 * choice and calls refresh(); that asks the settings again instead of remembering what was tapped.
 */
#include "overlays/GrownUpsPanel.h"

#include "engine/Button.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "overlays/WindowArt.h"
#include "services/LocLabel.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"

namespace Game {

namespace {

const char* const kChoiceNormal = "textures/grownups/choice_normal.png";
const char* const kChoiceLit = "textures/grownups/choice_selected.png";

// Window points (the picture is 720 x 1180): the title, then each row's title and its choices.
constexpr float kTitleFromTop = 110.f;
// On the 1180-point picture the row titles stand at 920, 670 and 420, and their choices 95 lower,
// at 825, 575 and 325. A fourth row would have its title at 170 and run into the back button at
// 150.
constexpr float kFirstRowFromTop = 260.f;
constexpr float kRowStep = 250.f;
constexpr float kChoicesBelowTitle = 95.f;
constexpr float kChoiceStep = 162.f;
constexpr float kBackY = 150.f;
constexpr float kTitleSize = 52.f;
constexpr float kRowTitleSize = 40.f;
constexpr float kChoiceSize = 32.f;
// Narrower than kChoiceStep, so the texts of two neighbours stay 22 points apart.
constexpr float kChoiceTextWidth = 140.f;
constexpr float kChoiceTextHeight = 70.f;

const engine::Color3B kLitText(255, 255, 255);

std::string mainFont() { return TextureManager::shared()->getSystemFontName(MainFont); }

std::shared_ptr<SettingsManager> settings() { return SettingsManager::shared(); }

void playChosen() { SoundManager::shared()->playEffectByName(WindowArt::kChoiceSound, false); }

// Both functions hold the step by value and fetch the settings at each call, so the choice stays
// usable after this call returns.
GrownUpsPanel::Choice volumeChoice(const char* key, SoundVolume step) {
    return {key, [step] { settings()->setVolume(step); }, [step] { return settings()->getVolume() == step; }};
}

// The test is for equality: a stored limit that is not among the offered ones leaves the whole row
// unlit.
GrownUpsPanel::Choice playTimeChoice(const std::string& key, int minutes) {
    return {key,
            [minutes] {
                settings()->setPlayTimeMinutes(minutes);
                // Another limit is a new period: the time counts from now.
                PlayClock::shared()->startNewPeriod();
            },
            [minutes] { return settings()->getPlayTimeMinutes() == minutes; }};
}

// One choice for each limit the settings take, labelled "Off" or "<minutes> min".
std::vector<GrownUpsPanel::Choice> playTimeChoices() {
    std::vector<GrownUpsPanel::Choice> choices;
    for (int minutes : SettingsManager::playTimeChoices())
        choices.push_back(playTimeChoice(minutes == 0 ? "Off" : std::to_string(minutes) + " min", minutes));
    return choices;
}

}  // namespace

// The order here is the order down the page. The two Sound choices test one flag in opposite
// senses, so exactly one of them is lit.
std::vector<GrownUpsPanel::Row> GrownUpsPanel::rows() {
    return {
        {"Sound",
         {{"On", [] { SoundManager::shared()->setSoundEnabled(true); }, [] { return settings()->isSoundEnabled(); }},
          {"Off", [] { SoundManager::shared()->setSoundEnabled(false); },
           [] { return !settings()->isSoundEnabled(); }}}},
        {"Volume",
         {volumeChoice("Quiet", SoundVolume::Quiet), volumeChoice("Medium", SoundVolume::Medium),
          volumeChoice("Loud", SoundVolume::Loud)}},
        {"Play time", playTimeChoices()},
    };
}

GrownUpsPanel* GrownUpsPanel::create(const engine::Size& size, std::function<void()> onBack) {
    auto* panel = new (std::nothrow) GrownUpsPanel();
    if (!panel) return nullptr;
    // Handed to the pool before anything can fail, so the failure return below needs no delete.
    panel->autorelease();
    if (!panel->init() || !panel->build(size, std::move(onBack))) return nullptr;
    return panel;
}

bool GrownUpsPanel::build(const engine::Size& size, std::function<void()> onBack) {
    setContentSize(size);
    const std::string font = mainFont();

    // The window's own picture again, hiding the language page beneath.
    engine::Sprite* page = engine::Sprite::create(WindowArt::kPicture);
    page->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(page);

    LocLabel* title = LocLabel::createWithSystemFont("Grown-ups", font, kTitleSize);
    title->setTextColor(WindowArt::kPictureText);
    title->setPosition(size.width * 0.5f, size.height - kTitleFromTop);
    addChild(title);

    // Filled once, before any button exists; the click listeners index into it later, so its rows
    // and choices must not be reordered or removed afterwards.
    table = rows();
    for (std::size_t r = 0; r < table.size(); ++r) {
        const float rowY = size.height - kFirstRowFromTop - kRowStep * float(r);
        LocLabel* rowTitle = LocLabel::createWithSystemFont(table[r].title, font, kRowTitleSize);
        rowTitle->setTextColor(WindowArt::kPictureText);
        rowTitle->setPosition(size.width * 0.5f, rowY);
        addChild(rowTitle);

        const std::size_t count = table[r].choices.size();
        // Centres the row whatever its count: on a 720-point page two choices stand at 279 and
        // 441, three at 198, 360 and 522. Rows do not wrap, so each further choice widens the row
        // by 162 points.
        const float firstX = size.width * 0.5f - kChoiceStep * float(count - 1) * 0.5f;
        buttons.emplace_back();
        labels.emplace_back();
        for (std::size_t c = 0; c < count; ++c) {
            engine::Button* button = engine::Button::create(kChoiceNormal);
            button->setPressedActionEnabled(true);
            button->setPosition(engine::Vec2(firstX + kChoiceStep * float(c), rowY - kChoicesBelowTitle));
            // The indexes are captured by value, as the loop variables are gone by the time of a
            // tap.
            button->addClickEventListener([this, r, c](engine::Ref*) { choose(r, c); });
            addChild(button);
            LocLabel* text = LocLabel::createWithSystemFont(table[r].choices[c].key, font, kChoiceSize);
            text->setDimensions(kChoiceTextWidth, kChoiceTextHeight);
            text->setShrinkToFit(true);
            text->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
            // The text is the button's child, so its place is counted in the button's own points,
            // not the page's.
            const engine::Size box = button->getContentSize();
            text->setPosition(box.width * 0.5f, box.height * 0.5f);
            button->addChild(text);
            buttons.back().push_back(button);
            labels.back().push_back(text);
        }
    }

    backButton = engine::Button::create(WindowArt::kButtonNormal, WindowArt::kButtonPressed);
    backButton->setPosition(engine::Vec2(size.width * 0.5f, kBackY));
    // The listener keeps its own copy of onBack, which may be empty.
    backButton->addClickEventListener([onBack](engine::Ref*) {
        if (onBack) onBack();
    });
    addChild(backButton);
    LocLabel* backText = LocLabel::createWithSystemFont("Languages", font, 38.f);
    backText->setColor(WindowArt::kButtonText);
    backText->setPosition(backButton->getContentSize().width * 0.5f, backButton->getContentSize().height * 0.5f);
    backButton->addChild(backText);

    // Touches on the page go no further (the choices, drawn over it, hear theirs first).
    auto* blocker = engine::EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    // A hidden page answers false and leaves the touch unclaimed, so the language list beneath can
    // have it.
    blocker->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blocker, this);

    // Must come after the loops, since it reaches for a button and a label for every choice in the
    // table.
    refresh();
    return true;
}

void GrownUpsPanel::setShown(bool shown) {
    // The settings may have changed while the page was hidden, so the lights are set before it
    // appears.
    if (shown) refresh();
    setVisible(shown);
}

void GrownUpsPanel::refresh() {
    for (std::size_t r = 0; r < table.size(); ++r) {
        for (std::size_t c = 0; c < table[r].choices.size(); ++c) {
            const bool lit = table[r].choices[c].isCurrent();
            buttons[r][c]->loadTextureNormal(lit ? kChoiceLit : kChoiceNormal);
            labels[r][c]->setColor(lit ? kLitText : WindowArt::kButtonText);
        }
    }
}

void GrownUpsPanel::choose(std::size_t row, std::size_t choice) {
    // Keeps a tap that arrives while the page is hidden from changing a setting.
    if (!isVisible()) return;
    table[row].choices[choice].choose();
    refresh();
    // Played last, so the sound is asked for under the switch and volume just chosen.
    playChosen();
}

}  // namespace Game

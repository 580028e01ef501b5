/*
 * Turns a tap on a key of the animated keypad into a new screen. The hit test gives the position
 * of the touched key in a fixed list of bones, and that position also picks the entry of the game
 * table, whose kind decides which opener builds the scene. The openers are shared by all instances
 * and can be replaced, with the real game scenes as defaults. The press effect follows only when
 * the new screen was accepted.
 */
#include "play/GameSelectionScene.h"

#include <string>
#include <utility>
#include <vector>

#include "Controls.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "play/AnimalFunScene.h"
#include "play/BlastGameScene.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "ui/AreaTaps.h"

namespace Game {

namespace {

const char* const kBackgroundSkin = "boy_home";
const char* const kScreenJson = "animations/game_selection.json";
const char* const kScreenAtlas = "animations/game_selection.atlas";
const char* const kEntry = "entry";
const char* const kDefault = "default";
const char* const kBackgroundSound = "game/game_screen_default";
constexpr float kPressEffectScale = 1.f;

// Key bones in the order of the game table: the entry at index i opens from the key at i.
const std::vector<std::string>& keyBones() {
    // The order is the contract with the game table: star_key is index 9, key0 is 10 and key_hase
    // is 11, so moving a name here would make its key open another game.
    static const std::vector<std::string> bones = {"key1", "key2", "key3", "key4",     "key5", "key6",
                                                   "key7", "key8", "key9", "star_key", "key0", "key_hase"};
    return bones;
}

// The first two values must stay equal to Balloons and Bubbles of BlastElementType, because
// openBlastGame casts the kind straight to that type.
enum GameKind : int { BalloonGame = 0, BubbleGame = 1, AnimalFun = 2 };

// Where the balloon and bubble game is opened.
engine::Scene* openBlastGame(int kind) { return BlastGameScene::createScene(static_cast<BlastElementType>(kind)); }

// Where animal fun is opened.
engine::Scene* openAnimalFun(AnimalType animal) { return AnimalFunScene::createScene(animal); }

GameSelectionScene::GameOpeners& openers() {
    static GameSelectionScene::GameOpeners current{openBlastGame, openAnimalFun};
    return current;
}

engine::Scene* createGameScene(const GameItem& item) {
    switch (item.kind) {
        case BalloonGame:
        case BubbleGame:
            return openers().blastGame(item.kind);
        case AnimalFun:
            return openers().animalFun(item.animal);
        default:
            return nullptr;
    }
}

}  // namespace

void GameSelectionScene::setGameOpeners(GameOpeners replacement) {
    // An empty function would throw when called, so the default takes its place; passing a
    // default-constructed GameOpeners restores both.
    openers().blastGame = replacement.blastGame ? std::move(replacement.blastGame) : openBlastGame;
    openers().animalFun = replacement.animalFun ? std::move(replacement.animalFun) : openAnimalFun;
}

GameSelectionScene* GameSelectionScene::create() { return createScreen<GameSelectionScene>(); }

engine::Scene* GameSelectionScene::createScene() { return createScreenScene<GameSelectionScene>(); }

GameSelectionScene::GameSelectionScene() : BaseLayer(SlideFrom::Right) {}

GameSelectionScene::~GameSelectionScene() = default;

bool GameSelectionScene::init() {
    if (!BaseLayer::init()) return false;
    placeScreenLayer(this);
    const float g = ViewSettings::getGuiScale();

    addScreenBackground(this, kBackgroundSkin);
    addScreenHeader(this);

    screenSkeleton = createScrambledSkeleton(kScreenJson, kScreenAtlas, g);
    addChild(screenSkeleton);
    screenSkeleton->setAnimation(0, kEntry, false);
    // Queued behind the entry animation, so the loop starts when that has run once.
    screenSkeleton->addAnimation(0, kDefault, true);

    addHomeButton(this, [this] { close(); });
    listenForTouches();
    return true;
}

void GameSelectionScene::listenForTouches() {
    listenForAreaTaps(
        this, -1, [this](engine::Touch* touch) { return getTouchButtonIndex(touch); },
        [this](int index) { onButtonTap(index); });
}

void GameSelectionScene::onShown() { backgroundSound.play(kBackgroundSound); }

int GameSelectionScene::getTouchButtonIndex(engine::Touch* touch) const {
    const engine::Point at = touch->getLocation();
    const std::vector<std::string>& bones = keyBones();
    for (size_t i = 0; i < bones.size(); ++i) {
        if (getBoneContainsPoint(screenSkeleton, bones[i], at)) return static_cast<int>(i);
    }
    return -1;
}

void GameSelectionScene::onButtonTap(int index) {
    const std::vector<GameItem>& items = gamemetadata::gameItems;
    // Drops an index below zero, such as the -1 of a missed touch, and a key that has no entry in
    // the table.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (!openScreen([&items, index] { return createGameScene(items[index]); }, SlideFrom::Right)) return;
    // Looked up at the tap, since the animation may have moved the bone.
    if (skeleton::Bone* bone = screenSkeleton->findBone(keyBones().at(index))) {
        playPressEffect(this, engine::Point(bone->getWorldX(), bone->getWorldY()), kPressEffectScale);
    }
}

}  // namespace Game

#pragma once
// The music screen: one instrument at a time on a music stand with nine keys
// that play its notes. Tapping the instrument opens a pop-up in which it
// plays a whole tune; two arrows step through the instruments in a ring,
// rebuilding the screen for each one.
#include <string>

#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

// What a touch hit, in the order the hit test tries them (the keys after the arrows).
enum class MusicTouchType { None, Previous, Next, Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9, Instrument };

class MusicScene : public BaseLayer {
public:
    // `index` is a position in the instrument table.
    static engine::Scene* createScene(int index);
    static MusicScene* create(int index);

    MusicScene();
    void backAction() override { close(); }
    ~MusicScene() override;
    using BaseLayer::init;
    virtual bool init(int index);

    // Rebuilds the instrument skeleton from the table entry at the current index.
    void showInstrument(bool skipEntrance);
    // Replaces the screen by the one of the previous or next instrument (a ring).
    void changeInstrument(bool previous);
    void openPopup();
    void closePopup();
    MusicTouchType getTouchResult(engine::Touch* touch) const;
    void onButtonTap(MusicTouchType target);

    int getInstrumentIndex() const { return instrumentIndex; }
    const std::string& getInstrumentName() const { return instrumentName; }
    const std::string& getSoundFolder() const { return soundFolder; }
    float getTuneDuration() const { return tuneDuration; }
    bool isPopupOpen() const { return popupOpen; }
    unsigned getPopupSoundId() const { return popupSound.id(); }
    skeleton::SkeletonNode* getScreenSkeleton() const { return screenSkeleton; }
    skeleton::SkeletonNode* getMusicBar() const { return musicBar; }
    skeleton::SkeletonNode* getInstrumentSkeleton() const { return instrumentSkeleton; }

private:
    void playKey(int number);
    void startTune();
    // Ends an open pop-up silently, when another screen slides in over this one.
    void dismissPopup();
    void listenForTouches();
    void onShown() override;
    void onUncovered() override;
    void onCovered() override;
    void onLeft() override;

    skeleton::SkeletonNode* screenSkeleton = nullptr;
    skeleton::SkeletonNode* musicBar = nullptr;
    skeleton::SkeletonNode* instrumentSkeleton = nullptr;
    int instrumentIndex = 0;
    std::string instrumentName;
    std::string soundFolder;
    float tuneDuration = 0.f;
    MusicTouchType touchTarget = MusicTouchType::None;
    // The tune of the pop-up.
    LoopingSound popupSound{this};
    bool popupOpen = false;
    // Set when the screen of another instrument takes over, which plays the track itself.
    bool handingOverTrack = false;
};

}  // namespace Game

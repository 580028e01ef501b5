/*
 * Shows download progress as a green fill over a red bar, with a train running after the fill's
 * edge and a label in whole percents. The object observes the DownloadManager from construction to
 * destruction. A progress call sets the fill and label at once, while update() moves the train
 * towards trainTarget() frame by frame. Everything drawn hangs under one clipping node, which
 * hides the part of the train outside the bar.
 */
#include "ui/DownloadProgressbar.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "services/TextureManager.h"

namespace Game {

namespace {
constexpr float kLabelSize = 30.f;
constexpr float kLabelX = 5.f;
}  // namespace

DownloadProgressbar* DownloadProgressbar::create() {
    auto* bar = new (std::nothrow) DownloadProgressbar();
    if (!bar || !bar->init()) {
        // Not yet in the autorelease pool, so a plain delete is right here; the destructor also
        // removes the observer.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

DownloadProgressbar::DownloadProgressbar() {
    DownloadManager::shared()->addObserver(this);
}

DownloadProgressbar::~DownloadProgressbar() {
    // Asks only for an existing manager, so that tearing down a bar does not create one just to
    // unregister from it.
    if (auto manager = DownloadManager::sharedIfCreated()) manager->removeObserver(this);
}

bool DownloadProgressbar::init() {
    if (!engine::Node::init()) return false;
    std::shared_ptr<TextureManager> textures = TextureManager::shared();
    engine::Sprite* red = textures->createSprite(ProgressBarRed);
    const engine::Size size = red->getContentSize();
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // A second sprite of the same picture, since the red one is itself drawn as the clipped
    // content.
    engine::Sprite* stencil = textures->createSprite(ProgressBarRed);
    stencil->setAnchorPoint(engine::Vec2::ZERO);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAnchorPoint(engine::Vec2::ZERO);
    clip->setContentSize(size);
    addChild(clip);
    red->setAnchorPoint(engine::Vec2::ZERO);
    clip->addChild(red);

    progress = engine::ProgressTimer::create(textures->createSprite(ProgressBarGreen));
    progress->setAnchorPoint(engine::Vec2::ZERO);
    progress->setPercentage(0.f);
    progress->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 with a change rate of (1, 0) makes the fill grow rightwards from the left edge
    // at full height.
    progress->setMidpoint(engine::Vec2(0.f, 0.f));
    progress->setBarChangeRate(engine::Vec2(1.f, 0.f));
    red->addChild(progress);

    train = textures->createSprite(ProgressBarTrain);
    train->setAnchorPoint(engine::Vec2::ZERO);
    // One train width left of the bar, which is trainTarget() at 0 %, so the train rests until
    // progress arrives.
    train->setPosition(-train->getContentSize().width, 0.f);
    red->addChild(train);

    percentageLabel = engine::Label::createWithSystemFont("0%", textures->getSystemFontName(MainFont), kLabelSize);
    percentageLabel->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    percentageLabel->setTextColor(engine::Color4B(255, 255, 255, 255));
    percentageLabel->setPosition(kLabelX, size.height * 0.5f);
    red->addChild(percentageLabel);

    scheduleUpdate();
    return true;
}

// Gives the train's left edge: on a bar 400 wide with a train 80 wide, 50 % gives 200 - 80 = 120,
// which puts the front at 200.
float DownloadProgressbar::trainTarget() const {
    // The train pulls the green: its front at the fill's edge, out of sight at 0 %.
    return getContentSize().width * progress->getPercentage() / 100.f - train->getContentSize().width;
}

void DownloadProgressbar::update(float dt) {
    // It runs to where the fill has got, never jumps: a big step of the download is a short ride.
    const float x = train->getPositionX();
    const float target = trainTarget();
    const float step = kTrainSpeed * dt;
    // Landing exactly on the target within one step prevents overshoot and trembling. With a step
    // of 5 and a target of 120, 100 becomes 105 and 118 becomes 120. copysign also lets the train
    // run back if the percentage falls.
    train->setPositionX(std::abs(target - x) <= step ? target : x + std::copysign(step, target - x));
}

void DownloadProgressbar::onDownloadProgression(float percent) {
    // Values outside the range would push the train's target past the bar's ends; 130 counts as
    // 100 and -3 as 0.
    const float clamped = std::clamp(percent, 0.f, 100.f);
    progress->setPercentage(clamped);
    // Whole percents: a parent reads "17%", not "17.3041%"; 99.6 % is not yet "100%".
    const long shown = std::min(std::lround(std::floor(clamped)), 100L);
    percentageLabel->setString(std::to_string(shown) + "%");
}

}  // namespace Game

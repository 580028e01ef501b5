#include "HostRun.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameStartup.h"
#include "ProcessClock.h"
#include "SceneProbe.h"
#include "SkeletonDump.h"
#include "SkeletonFiles.h"
#include "SkeletonViewer.h"
#include "backend/SdlMixerAudioBackend.h"
#include "backend/SdlRenderer.h"
#include "backend/SdlWindowView.h"
#include "data/BuildSettings.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontFallbackList.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SilentAudioBackend.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "jni/JavaHost.h"
#include "services/Services.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace host {

namespace fs = std::filesystem;

namespace {
constexpr int kBackKey = 6;
constexpr int kEffectChannels = 32;
// A stalled window (dragged, debugger) must not make the game jump ahead.
constexpr double kLongestFrame = 0.1;
constexpr uint64_t kHeadlessCopyFrames = 60;
const char* const kWindowTitle = "Toy phone";

// As a phone ends the app's process: a relaunch reads the store and builds every service anew.
void releaseGameServices() {
    Game::releaseServices();
    engine::UserDefault::destroyInstance();
}
}  // namespace

HostRun::HostRun(HostOptions options, std::FILE* out, std::FILE* err)
    : options_(std::move(options)), out_(out), err_(err) {}

HostRun::~HostRun() { tearDown(); }

int HostRun::fail(const std::string& message) {
    std::fprintf(err_, "toyphone: %s\n", message.c_str());
    return 1;
}

bool HostRun::setUpFiles(std::string& why) {
    std::error_code ec;
    const std::string assets = options_.assets.empty() ? defaultAssetDir() : options_.assets;
    if (!fs::is_directory(assets, ec)) {
        why = "cannot read the asset folder " + assets;
        return false;
    }
    assets_ = fs::absolute(assets, ec).lexically_normal().string();
    // The asset folder is the resource root: "animations/..." resolves in it, as on the phone, and
    // the game's own search path "assets" is looked up below it.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(assets_);
    if (!options_.dumpSkeleton.empty()) return true;

    const std::string data = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    fs::create_directories(data, ec);
    if (!fs::is_directory(data, ec)) {
        why = "cannot create the data folder " + data;
        return false;
    }
    engine::FileUtils::getInstance()->setWritablePath(fs::absolute(data, ec).string());

    // The option and the environment are read alike: a bad file is one line per problem, and the
    // game starts without the settings.
    const char* fromEnvironment = std::getenv("TOYPHONE_SETTINGS");
    const std::string settings =
        !options_.settings.empty() ? options_.settings : fromEnvironment ? fromEnvironment : "";
    if (!settings.empty()) Game::BuildSettings::load(settings);
    engine::Application::setCurrentLanguageCode(
        languageFromLocale(options_.deviceLanguage.empty() ? environmentLanguage() : options_.deviceLanguage));
    engine::installFallbackFonts(assets_);

    if (!options_.script.empty()) {
        Script script;
        if (!loadScript(options_.script, script, why)) return false;
        script_ = std::make_unique<ScriptRunner>(std::move(script), *this);
    }
    if (!options_.memoryStats.empty()) memoryStats_ = std::make_unique<MemoryStats>();
    if (!options_.downloadPack.empty()) packDownload_ = std::make_unique<PackDownload>(options_.downloadPack);
    if (!options_.eventLog.empty()) {
        eventLog_ = std::make_unique<EventLog>(options_.eventLog);
        if (!eventLog_->isOpen()) {
            why = "cannot write the event log " + options_.eventLog;
            return false;
        }
    }
    return true;
}

bool HostRun::setUpView(std::string& why) {
    const engine::Size points(float(options_.width), float(options_.height));
    if (options_.headless) {
        software_ = engine::SdlRenderer::createSoftware(options_.width, options_.height);
        if (!software_) {
            why = "cannot create the drawing surface";
            return false;
        }
        // Headless frames are drawn for a screenshot or a screen's first frame only: a copy kept
        // for the next such draw would mostly wait for nothing, so copies go after a second.
        software_->setTextureIdleFrames(kHeadlessCopyFrames);
        renderer_ = software_.get();
        view_ = engine::HeadlessGLView::create(points, kWindowTitle);
        // Nobody sees a headless frame that is not saved: frames are walked, and drawn only when saved.
    } else {
        // Fixed frames are drawn as fast as they come: no waiting on the screen's refresh either.
        window_ = engine::SdlWindowView::create(kWindowTitle, points, !options_.fixedFrames);
        if (!window_) {
            why = "cannot open a window (try --headless)";
            return false;
        }
        renderer_ = window_->renderer();
        // The last frame is read after it was shown: copying every frame costs, so only when asked.
        // A script's screenshots draw their frame anew instead.
        renderer_->setKeepLastFrame(!options_.screenshot.empty());
        view_ = window_;
    }
    view_->retain();
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view_);
    director->setRenderer(options_.headless ? static_cast<engine::Renderer*>(&undrawn_) : renderer_);
    // The game creates its own view only when it finds none; this one is it.
    engine::GLView::setFactory([this](const std::string&) { return view_; });
    return true;
}

void HostRun::setUpAudio() {
    // Headless runs never touch a sound device, but still decode and mix.
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_ = engine::SdlMixerAudioBackend::open(kEffectChannels);
    if (!audio_) audio_ = std::make_unique<engine::SilentAudioBackend>();
    if (options_.soakSeed >= 0) soakWatch_ = std::make_unique<SoakWatch>(*audio_);
    engine::AudioEngine::getInstance()->setBackend(soakWatch_ ? static_cast<engine::AudioBackend*>(soakWatch_.get())
                                                              : audio_.get());
}

int HostRun::dump() {
    std::string why, json;
    skeleton::SkeletonNode* node = loadSkeletonNode(options_.dumpSkeleton, 1.f, why);
    if (!node) return fail(why);
    node->retain();
    const bool ok = dumpSkeleton(*node, options_.skin, json, why);
    node->release();
    if (!ok) return fail(why);
    std::fputs(json.c_str(), out_);
    std::fputc('\n', out_);
    return 0;
}

int HostRun::run() {
    std::string why;
    // Log lines of the engine stay on stderr; a dump keeps stdout clean for its JSON.
    if (!setUpFiles(why)) return fail(why);
    if (SDL_Init(0) != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());
    sdlStarted_ = true;
    if (!options_.dumpSkeleton.empty()) return dump();

    // Game time alone moves the clock the long-press and swipe timings read.
    if (steppedByFrames()) engine::Clock::setVirtual(true);
    if (!options_.headless && !engine::SdlWindowView::displayAvailable()) {
        std::fprintf(err_,
                     "toyphone: no display found; run with --headless --seconds S (and --screenshot FILE), "
                     "or under xvfb-run\n");
        return 2;
    }
    if (!setUpView(why)) return fail(why);
    setUpAudio();

    if (options_.viewSkeleton.empty()) {
        // As the phone's start-up hook: the application object, then the Java side it calls into.
        app_ = createGameApplication();
        if (!options_.noJava) engine::JavaHost::start();
    } else {
        app_ = std::make_unique<SkeletonViewer>(
            ViewerOptions{options_.viewSkeleton, options_.skin, options_.animation, options_.loop});
    }
    if (!app_->launch()) {
        auto* viewer = dynamic_cast<SkeletonViewer*>(app_.get());
        return fail(viewer ? viewer->error() : std::string("the application did not start"));
    }
    if (options_.soakSeed >= 0)
        soak_ = std::make_unique<SoakPlayer>(uint32_t(options_.soakSeed),
                                             engine::Size(float(options_.width), float(options_.height)), *this);
    int status = loop();
    if (status == 0 && !options_.screenshot.empty() && !saveLastFrame(options_.screenshot))
        return fail("cannot save the screenshot " + options_.screenshot);
    if (soakWatch_) status = finishSoak(status);
    if (memoryStats_ && !writeMemoryStats()) return fail("cannot write the memory figures " + options_.memoryStats);
    return status;
}

bool HostRun::writeMemoryStats() {
    const std::string json = memoryStats_->finish();
    std::FILE* f = std::fopen(options_.memoryStats.c_str(), "w");
    if (!f) return false;
    const bool ok = std::fputs(json.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

int HostRun::finishSoak(int status) {
    soakWatch_->finish(gameTime_);
    const SoakPlayer::Counts& c = soak_->counts();
    std::fprintf(out_,
                 "toyphone: soak seed %ld, %.0f s of game time: %ld taps on parts, %ld elsewhere, %ld swipes, "
                 "%ld presses, %ld backs, %ld pauses, %ld long pauses; %s\n",
                 options_.soakSeed, gameTime_, c.partTaps, c.taps, c.swipes, c.presses, c.backs, c.pauses,
                 c.longPauses, soakWatch_->summary().c_str());
    if (!soakWatch_->failed()) return status;
    for (const std::string& f : soakWatch_->failures()) std::fprintf(err_, "toyphone: soak: %s\n", f.c_str());
    return 1;
}

bool HostRun::relaunch() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::AutoreleasePool::current().clear();
    app_.reset();
    releaseGameServices();
    soakWatch_->relaunched();
    lastShown_.reset();
    reseedPending_ = true;
    app_ = createGameApplication();
    return app_->launch();
}

int HostRun::loop() {
    engine::Director* director = engine::Director::getInstance();
    const double ticks = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    bool firstFrame = true;
    while (true) {
        // Headless frames are drawn only now and then: the renderer's copies age by the others too.
        if (software_) {
            if (software_->frameCount() == rendererFrames_) software_->passUndrawnFrame();
            rendererFrames_ = software_->frameCount();
        }
        view_->pollEvents();
        if (view_->windowShouldClose()) break;
        const double interval = director->getAnimationInterval();
        // A script's skip steps frames by the frame time and leaves them undrawn, in a window too.
        const bool skipped = script_ && script_->skipsFrames();
        double dt = interval;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (!steppedByFrames() && !skipped && !firstFrame) dt = std::min(double(now - last) / ticks, kLongestFrame);
        last = now;
        if (steppedByFrames()) engine::Clock::advance(dt);
        firstFrame = false;
        if (skipped && window_) director->setRenderer(&undrawn_);
        director->mainLoop(float(dt));
        if (skipped && window_) {
            engine::SdlRenderer* drawing = liveRenderer();
            director->setRenderer(drawing);
            if (drawing) drawing->passUndrawnFrame();
        }
        gameTime_ += dt;
        if (memoryStats_) memoryStats_->sample();
        if (eventLog_) {
            eventLog_->setGameTime(gameTime_);
            noteFirstFrame();
        }
        if (reseedPending_ && replaySeed() >= 0) {
            srand48(replaySeed() * 1000 + launches_++);
            reseedPending_ = false;
        }
        if (soakWatch_) {
            soakWatch_->afterFrame(gameTime_);
            if (director->hasEnded()) {
                director->mainLoop(float(dt));  // the ending frame: every scene leaves
                if (!relaunch()) return fail("the application did not start again");
                continue;
            }
            soak_->beforeFrame(gameTime_);
        }
        // Between frames, so that every command sees the scene of the frame just drawn.
        if (packDownload_) packDownload_->beforeFrame();
        if (script_) {
            script_->beforeFrame(gameTime_);
            if (script_->failed()) return fail(script_->error());
        }

        if (director->hasEnded() && !soakWatch_) break;
        if (options_.seconds >= 0.0 && gameTime_ + 1e-9 >= options_.seconds) break;
        // A headless (or replayed) script run ends with its script; a window stays open to be looked at.
        if (script_ && script_->finished() && steppedByFrames() && options_.seconds < 0.0) break;
        const bool paced = !steppedByFrames() || (script_ && script_->waitsInRealTime());
        if (paced && !(script_ && script_->skipsFrames())) {
            const double spent = double(SDL_GetPerformanceCounter() - last) / ticks;
            if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
        }
    }
    return 0;
}

bool HostRun::steppedByFrames() const { return options_.headless || options_.fixedFrames; }

long HostRun::replaySeed() const { return options_.soakSeed >= 0 ? options_.soakSeed : options_.seed; }

void HostRun::noteFirstFrame() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->isAnimating() || director->hasEnded()) return;
    engine::Scene* shown = shownScene();
    if (!shown || shown == lastShown_.get()) {
        lastFrameEndMs_ = msSinceProcessStart();
        return;
    }
    lastShown_ = shown;
    // Headless frames are not drawn as they run: the first of a new scene is, so that it counts.
    if (software_) director->drawWith(*software_);
    const double now = msSinceProcessStart();
    // afterFrameMs: from the end of the frame before (the last of the screen before) to this one.
    char fields[96];
    std::snprintf(fields, sizeof fields, ",\"ms\":%.1f,\"afterFrameMs\":%.1f}", now,
                  lastFrameEndMs_ > 0.0 ? now - lastFrameEndMs_ : 0.0);
    eventLog_->write("first-frame", "{\"screen\":" + engine::Trace::quote(runningScreenClass()) + fields);
    lastFrameEndMs_ = msSinceProcessStart();
}

void HostRun::tearDown() {
    script_.reset();
    soak_.reset();
    packDownload_.reset();
    lastShown_.reset();
    engine::Director* director = engine::Director::getInstance();
    // The app ends as the director does: every scene exits (screens stop their sounds), and the
    // store keeps what was set.
    director->reset();
    // The game's shared services go with it, so a next run in this process starts afresh; the
    // voice packs' workers stop while the engine they report to is still there.
    Game::releaseServices();
    engine::AutoreleasePool::current().clear();
    if (app_) engine::UserDefault::destroyInstance();
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
    engine::GLView::setFactory(nullptr);
    engine::AutoreleasePool::current().clear();
    app_.reset();
    if (view_) view_->release();
    view_ = nullptr;
    window_ = nullptr;
    renderer_ = nullptr;
    software_.reset();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    soakWatch_.reset();
    audio_.reset();
    eventLog_.reset();
    engine::Clock::setVirtual(false);
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

void HostRun::touchBegan(const engine::Vec2& at) { view_->handleTouchBegin(0, at.x, at.y); }

void HostRun::touchMoved(const engine::Vec2& at) { view_->handleTouchMove(0, at.x, at.y); }

void HostRun::touchEnded(const engine::Vec2& at) { view_->handleTouchEnd(0, at.x, at.y); }

void HostRun::backKey() {
    view_->handleKey(kBackKey, true);
    view_->handleKey(kBackKey, false);
}

engine::SdlRenderer* HostRun::liveRenderer() const { return window_ ? window_->renderer() : renderer_; }

bool HostRun::screenshot(const std::string& path) {
    engine::SdlRenderer* drawing = liveRenderer();
    if (!drawing) return false;
    // Headless frames are not drawn as they run, and a window's last one may be a frame old: the
    // picture is drawn now, of the scene as it stands (a command just before, a tap, shows in it).
    const bool keep = drawing->keepsLastFrame();
    if (window_) drawing->setKeepLastFrame(true);
    engine::Director::getInstance()->drawWith(*drawing);
    const bool saved = drawing->saveScreenshot(path);
    if (window_) drawing->setKeepLastFrame(keep);
    return saved;
}

bool HostRun::saveLastFrame(const std::string& path) {
    // A window's game may have ended its scenes: the frame shown last is the picture.
    if (window_) return liveRenderer() && liveRenderer()->saveScreenshot(path);
    return screenshot(path);
}

std::string HostRun::runningScreen() { return runningScreenClass(); }

bool HostRun::slotCentre(const std::string& skeletonName, const std::string& slot, engine::Vec2& out,
                         std::string& why) {
    return partCentre(skeletonName, slot, false, out, why);
}

bool HostRun::boneCentre(const std::string& skeletonName, const std::string& bone, engine::Vec2& out,
                         std::string& why) {
    return partCentre(skeletonName, bone, true, out, why);
}

engine::Vec2 HostRun::canvasToWindow(const engine::Vec2& canvasPoint) {
    return Game::ViewSettings::canvasToWindow(canvasPoint);
}

engine::Size HostRun::windowSize() { return engine::Size(float(options_.width), float(options_.height)); }

void HostRun::commandStarted(const ScriptCommand& command, const engine::Vec2* point) {
    if (!eventLog_) return;
    std::string at;
    if (point) {
        char text[64];
        std::snprintf(text, sizeof text, ",\"x\":%.1f,\"y\":%.1f", double(point->x), double(point->y));
        at = text;
    }
    eventLog_->write("script", "{\"line\":" + std::to_string(command.line) +
                                   ",\"command\":" + engine::Trace::quote(command.text) + at + "}");
}

}  // namespace host

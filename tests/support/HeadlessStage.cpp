/*
 * Sets up and tears down the shared engine state that a test runs on: the constructor gives the
 * director a view, a renderer and fallback fonts and makes a scratch folder, and the destructor
 * undoes this. useGameFiles may be called in between; it saves the file lookup settings before
 * changing them, and gameFiles_ tells the destructor to put them back.
 */
#include "support/HeadlessStage.h"

#include <cstdlib>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/FontFallbackList.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"
#include "services/Services.h"
#include "shell/ViewSettings.h"

namespace testsupport {

using namespace engine;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

HeadlessStage::HeadlessStage(Size window, Renderer* renderer) {
    Log::setEchoToStderr(false);
    Director* d = Director::getInstance();
    d->reset();
    view_ = HeadlessGLView::create(window);
    // The stage's own reference, given back by release() in the destructor.
    view_->retain();
    d->setOpenGLView(view_);
    d->setRenderer(renderer);
    // Labels in every language need the generated fallback fonts, as in the host.
    installFallbackFonts(assetDir());
    std::string pattern = (std::filesystem::temp_directory_path() / "toyphone-stage-XXXXXX").string();
    // mkdtemp fills in the X's in place and returns null on failure; writableDir_ then stays empty
    // and the destructor removes nothing.
    if (char* made = mkdtemp(pattern.data())) writableDir_ = std::string(made) + "/";
}

void HeadlessStage::useGameFiles() {
    FileUtils* files = FileUtils::getInstance();
    // Saved on the first call only: a second one would store the stage's own paths as the ones to
    // restore.
    if (!gameFiles_) {
        savedPaths_ = files->getSearchPaths();
        savedRoot_ = files->getDefaultResourceRootPath();
        gameFiles_ = true;
    }
    files->setDefaultResourceRootPath(assetDir());
    files->setSearchPaths({});
    files->setWritablePath(writableDir_);
    UserDefault::destroyInstance();
    Game::releaseServices();
    // Measured again for this window.
    Game::ViewSettings::forgetHeaderHeight();
}

HeadlessStage::~HeadlessStage() {
    Director* d = Director::getInstance();
    // Screens go before the services they use.
    d->reset();
    d->setRenderer(nullptr);
    d->setOpenGLView(nullptr);
    view_->release();
    AutoreleasePool::current().clear();
    Game::releaseServices();
    if (gameFiles_) {
        UserDefault::destroyInstance();
        FileUtils* files = FileUtils::getInstance();
        files->setSearchPaths(savedPaths_);
        files->setDefaultResourceRootPath(savedRoot_);
    }
    if (!writableDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(writableDir_, ignored);
    }
    Log::setEchoToStderr(true);
}

}  // namespace testsupport

#pragma once
// Base of the service tests: a fresh temporary data directory (so a fresh
// key-value store), the fixture assets on the search path, and no service
// instances left from an earlier test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"
#include "services/Localized.h"
#include "services/Services.h"
#include "services/SettingsManager.h"
#include "shell/LogCapture.h"

void setDeviceLanguage(const std::string& code);

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "toyphone_services_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        engine::FileUtils::getInstance()->setWritablePath(dataDir);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({fixtureAssets()});
        newLaunch();
        setDeviceLanguage("en");
    }

    void TearDown() override {
        newLaunch();
        // What the tests created is autoreleased; no frame ends here to drain it.
        engine::AutoreleasePool::current().clear();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dataDir);
    }

    // The next start of the app on the same device: the settings, texts and every other service
    // are built again.
    static void newLaunch() { Game::releaseServices(); }

    static std::string fixtureAssets() { return std::string(TOYPHONE_FIXTURE_DIR) + "/services/assets/"; }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    std::string dataDir;
};

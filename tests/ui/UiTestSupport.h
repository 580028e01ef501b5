#pragma once
// Shared bits of the toolkit's tests: a harness whose search path sees the
// toolkit's fixture assets, and touches built by hand.
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Touch.h"
#include "shell/ViewSettings.h"
#include "support/Harness.h"

namespace uitest {

inline std::string fixtureAssets() { return testsupport::Harness::fixtureDir() + "/ui/"; }

// A harness of the given window with the toolkit fixtures first on the search path; the
// header height is measured afresh for every such harness.
class UiHarness : public testsupport::Harness {
public:
    explicit UiHarness(engine::Size window = engine::Size(800, 1600)) : Harness(window) {
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({fixtureAssets()});
        Game::ViewSettings::forgetHeaderHeight();
    }
    ~UiHarness() { engine::FileUtils::getInstance()->setSearchPaths(saved_); }

private:
    std::vector<std::string> saved_;
};

}  // namespace uitest

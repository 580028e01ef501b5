#pragma once
// A small skeleton on one white page, written as the game ships it (scrambled
// JSON, atlas, page): the slots colour the page. "diamond" hangs on bone
// "turn" (45 degrees); "glow" is additive, 40 points right of the origin;
// "empty" on bone "bare" shows nothing. Skin "big" makes the glow 30 points.
// Animation "spin" turns the diamond; "swoop" brings it in from 200 points right.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Harness.h"

namespace hosttest {

inline const char* const kFigureJson = R"({
  "skeleton": {"spine": "2.1.27"},
  "bones": [{"name": "root"}, {"name": "turn", "parent": "root", "rotation": 45}, {"name": "bare", "parent": "root"}],
  "slots": [
    {"name": "diamond", "bone": "turn", "color": "ff0000ff", "attachment": "white"},
    {"name": "glow", "bone": "root", "color": "00ff00ff", "attachment": "white", "additive": true},
    {"name": "empty", "bone": "bare"}
  ],
  "skins": {
    "default": {
      "diamond": {"white": {"width": 40, "height": 40}},
      "glow": {"white": {"x": 40, "width": 10, "height": 10}}
    },
    "big": {"glow": {"white": {"x": 40, "width": 30, "height": 30}}}
  },
  "events": {"ding": {}},
  "animations": {
    "spin": {"bones": {"turn": {"rotate": [{"time": 0, "angle": 0}, {"time": 2, "angle": 90}]}}},
    "swoop": {"bones": {"turn": {"translate": [{"time": 0, "x": 200, "y": 0}, {"time": 1, "x": 0, "y": 0}]}}}
  }
})";

inline const char* const kFigureAtlas =
    "\nwhite_16x8.png\nsize: 16,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "white\n  rotate: false\n  xy: 0, 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n";

// Writes figure.json, figure.atlas and white_16x8.png into `dir` (ending in '/').
inline void writeFigure(const std::string& dir) {
    std::string json = kFigureJson;
    for (char& c : json) c = char(uint8_t(c) ^ uint8_t(TOYPHONE_SCRAMBLE_KEY));
    std::ofstream(dir + "figure.json", std::ios::binary) << json;
    std::ofstream(dir + "figure.atlas") << kFigureAtlas;
    std::filesystem::copy_file(testsupport::Harness::fixtureDir() + "/engine/white_16x8.png",
                               dir + "white_16x8.png");
}

}  // namespace hosttest

// Laying out a system-font label of 40 characters in each of the scripts that need more than left-to-right
// placement (shaping, right-to-left runs, dictionary or CJK line breaking), with the game's fonts: one line
// sized to the text, and wrapped at 300 points. The rendered texture is measured apart.
// The shaped widths of pieces are kept across labels; FirstLayout clears them every pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/FileUtils.h"
#include "engine/FontFallbackList.h"
#include "engine/Label.h"
#include "engine/SystemFont.h"
#include "engine/TextLayout.h"
#include "support/HeadlessStage.h"

namespace {

using namespace engine;

using testsupport::assetDir;

struct Sample {
    const char* name;
    std::u32string reading;  // cut to 40 characters
};

const Sample kSamples[] = {
    {"ar", U"هاتف لعبة للصغار، مليء بالمكالمات المرحة"},
    {"hi", U"छोटे बच्चों के लिए एक खिलौना फ़ोन है, जिसमे"},
    {"th", U"โทรศัพท์ของเล่นสำหรับเด็กเล็ก มีทั้งสายเรี"},
    {"ja", U"小さな子ども向けのおもちゃの電話です。楽しい電話や音楽、ゲームがいっぱい。お子さん"},
    {"zh", U"是一款专为小朋友设计的玩具电话，有好玩的来电、音乐和小游戏。快和孩子一起试试吧！好"},
    {"ru", U"игрушечный телефон для малышей: весёлые "},
};

// The text as a label receives it: Arabic reversed, as the string files store it.
std::string labelText(const Sample& s) {
    std::u32string t = s.reading.substr(0, 40);
    if (std::any_of(t.begin(), t.end(), [](char32_t c) { return c >= 0x0600 && c <= 0x06FF; })) {
        std::reverse(t.begin(), t.end());
    }
    return text::encodeUtf8(t);
}

const char* setUpFonts() {
    static const char* font = [] {
        FileUtils::getInstance()->setSearchPaths({assetDir()});
        installFallbackFonts(assetDir());
        return "arial.ttf";
    }();
    return font;
}

enum class Pass { Layout, FirstLayout, LayoutAndTexture };

void layOut(benchmark::State& state, Pass pass) {
    const Sample& sample = kSamples[state.range(0)];
    const float width = float(state.range(1));
    const std::string text = labelText(sample);
    const char* font = setUpFonts();
    Label* label = Label::createWithSystemFont(text, font, 45, Size(width, 0), TextHAlignment::CENTER);
    label->retain();
    // Alternate between two texts so every pass lays out afresh.
    const std::string other = text + " ";
    bool flip = false;
    for (auto _ : state) {
        if (pass == Pass::FirstLayout) SystemFont::clearMeasureCache();
        label->setString(flip ? other : text);
        flip = !flip;
        if (pass == Pass::LayoutAndTexture) benchmark::DoNotOptimize(label->getTexture());
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.SetLabel(std::string(sample.name) + (width > 0 ? " wrapped" : " one line") + ", " +
                   std::to_string(label->getStringNumLines()) + " lines, missing " +
                   std::to_string(label->getMissingGlyphCount()));
    label->release();
    AutoreleasePool::current().clear();
}

// Words seen before (a screen built again, labels sharing words).
void BM_LabelLayout(benchmark::State& state) { layOut(state, Pass::Layout); }
// Every word measured by the font afresh (glyphs loaded already).
void BM_LabelFirstLayout(benchmark::State& state) { layOut(state, Pass::FirstLayout); }
void BM_LabelLayoutAndTexture(benchmark::State& state) { layOut(state, Pass::LayoutAndTexture); }

void scripts(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(sizeof kSamples / sizeof kSamples[0]); ++i) {
        b->Args({i, 0});
        b->Args({i, 300});
    }
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_LabelLayout)->Apply(scripts);
BENCHMARK(BM_LabelFirstLayout)->Apply(scripts);
BENCHMARK(BM_LabelLayoutAndTexture)->Apply(scripts);

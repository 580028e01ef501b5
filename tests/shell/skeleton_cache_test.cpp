// Parsed skeletons shared between nodes: read once, failures logged every time, nodes independent,
// bounded, and dropped so the texture cache can free their atlas pages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/DataUtils.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"
#include "shell/SkeletonCache.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"
#include "support/Harness.h"

namespace {

using skeleton::SkeletonNode;

// A bone that "wave" turns, a mesh that "bend" deforms, and a skin that swaps the body picture.
const char* const kFigure = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 20}],
  "slots": [{"name": "body", "bone": "root", "attachment": "square"},
            {"name": "cloth", "bone": "root", "attachment": "square"}],
  "skins": {
    "default": {
      "body": {"square": {"width": 40, "height": 40}},
      "cloth": {"square": {"type": "mesh", "vertices": [0, 0, 10, 0, 0, 10], "uvs": [0, 0, 1, 0, 0, 1],
                           "triangles": [0, 1, 2], "hull": 3}}
    },
    "small": {"body": {"square": {"width": 20, "height": 20}}}
  },
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "steps": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10},
        {"time": 2, "angle": 30}, {"time": 3, "angle": 60}, {"time": 4, "angle": 100}]}}},
    "bend": {"ffd": {"default": {"cloth": {"square": [{"time": 0}, {"time": 1, "vertices": [4, 4]}]}}}}
  }
})";

// The cache and file utilities are shared by the whole process, so each test starts and ends with
// an empty cache, the default limits and the former search paths. Read counts are compared as
// differences from a value taken in the test.
class SkeletonCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness.writableDir();
        files()->createDirectory(dir + "animations");
        saved = files()->getSearchPaths();
        // Makes the test's own directory the sole search path, so relative names such as
        // animations/fig.json resolve inside it.
        files()->setSearchPaths({dir});
        cache()->clear();
        cache()->setCapacity(Game::SkeletonCache::kDefaultCapacity);
        cache()->setByteBudget(Game::SkeletonCache::kDefaultByteBudget);
        writeFigure("fig");
    }
    void TearDown() override {
        // Nodes waiting in the pool go first, so that they no longer hold skeleton data when the
        // cache is emptied.
        engine::AutoreleasePool::current().clear();
        cache()->clear();
        cache()->setCapacity(Game::SkeletonCache::kDefaultCapacity);
        cache()->setByteBudget(Game::SkeletonCache::kDefaultByteBudget);
        files()->setSearchPaths(saved);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    static Game::SkeletonCache* cache() { return Game::SkeletonCache::shared(); }

    // The bytes are taken by value because scrambling changes them in place. A failed assertion
    // returns from this helper alone; the calling test carries on.
    void write(const std::string& path, std::string bytes, bool scramble) {
        if (scramble) encryptDecrypt(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
        ASSERT_TRUE(files()->writeStringToFile(bytes, dir + path));
    }
    static std::string fixture(const std::string& name) {
        std::string bytes;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(skeleton::readWholeFile(std::string(TOYPHONE_FIXTURE_DIR) + "/skeleton/" + name, bytes));
        return bytes;
    }
    // animations/NAME.json with its own atlas and page image, as the asset pipeline stores them.
    void writeFigure(const std::string& name, const std::string& json = kFigure) {
        // Of the three files, the skeleton JSON is the one stored scrambled; atlas and image are
        // written as they are.
        write("animations/" + name + ".json", json, true);
        std::string atlas = fixture("parts.atlas");
        const std::string page = name + "_parts.png";
        // Nine is the length of "parts.png". For "fig" the atlas then names fig_parts.png, which
        // gives every figure a page, and so a texture, of its own.
        atlas.replace(atlas.find("parts.png"), 9, page);
        write("animations/" + name + ".atlas", atlas, false);
        write("animations/" + page, fixture("parts.png"), false);
    }
    // The node belongs to the autorelease pool, so the raw pointer is good until the pool is
    // cleared. A test that needs it longer has to hold it in a RefPtr.
    SkeletonNode* make(const std::string& name, float scale = 1.f) {
        return Game::createScrambledSkeleton("animations/" + name + ".json", "animations/" + name + ".atlas", scale);
    }
    // Counts the lines that contain the text, not how often it occurs in them.
    std::size_t logged(const std::string& text) const {
        std::size_t n = 0;
        for (const std::string& line : harness.logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    testsupport::Harness harness;
    std::string dir;
    std::vector<std::string> saved;
};

TEST_F(SkeletonCacheTest, TheSameFilesAreReadOnceAndSharedWhileOtherScalesOrFilesAreTheirOwn) {
    const std::size_t reads = cache()->getReadCount();
    SkeletonNode* first = make("fig");
    SkeletonNode* second = make("fig");
    ASSERT_TRUE(first->isLoaded());
    ASSERT_TRUE(second->isLoaded());
    // The same pointer, not merely equal contents, is what proves the data is shared.
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(cache()->getReadCount(), reads + 1);
    EXPECT_EQ(second->getJsonPath(), "animations/fig.json");
    EXPECT_FLOAT_EQ(second->findBone("arm")->data.x, 20.f);

    writeFigure("other");
    // Scale is part of what identifies an entry: the bone's x of 20 becomes 40 at scale 2, so the
    // two sizes cannot share data.
    SkeletonNode* doubled = make("fig", 2.f);
    SkeletonNode* other = make("other");
    EXPECT_FLOAT_EQ(doubled->findBone("arm")->data.x, 40.f);
    EXPECT_NE(doubled->getSkeletonData(), first->getSkeletonData());
    EXPECT_NE(other->getSkeletonData(), first->getSkeletonData());
    // Three reads for two figures: "fig" at scale 1, "fig" at scale 2, and "other".
    EXPECT_EQ(cache()->getReadCount(), reads + 3);
    EXPECT_EQ(cache()->size(), 3u);
}

TEST_F(SkeletonCacheTest, AFileChangedOnDiskIsReadAgain) {
    SkeletonNode* before = make("fig");
    std::string moved = kFigure;
    // The replacement has the same seven characters in length, so the file size stays equal and
    // the change has to be noticed by some other means.
    moved.replace(moved.find("\"x\": 20"), 7, "\"x\": 35");
    writeFigure("fig", moved);
    SkeletonNode* after = make("fig");
    EXPECT_NE(after->getSkeletonData(), before->getSkeletonData());
    EXPECT_FLOAT_EQ(after->findBone("arm")->data.x, 35.f);
    // The earlier node keeps the data it was built from; a new read does not alter nodes already
    // on screen.
    EXPECT_FLOAT_EQ(before->findBone("arm")->data.x, 20.f);
}

// Every failure gives the empty or partial node it gave before and logs again on each request.
TEST_F(SkeletonCacheTest, MissingOrBrokenFilesAreReadAndLoggedEveryTime) {
    write("animations/plain.json", kFigure, false);  // not scrambled: unreadable after the key
    writeFigure("noatlas");
    ASSERT_TRUE(files()->removeFile(dir + "animations/noatlas.atlas"));
    writeFigure("nopage");
    ASSERT_TRUE(files()->removeFile(dir + "animations/nopage_parts.png"));
    writeFigure("badline");
    // The atlas stays valid up to the added line, so the skeleton still loads while that line is
    // reported.
    write("animations/badline.atlas", files()->getStringFromFile(dir + "animations/badline.atlas") + "  bogus: 1\n",
          false);
    std::string unknownRegion = kFigure;
    // The long search text picks out the body's picture, as the cloth has a "square" too. Just its
    // first 12 characters, up to the inner brace, are replaced, so the width and height stay in
    // place behind the new path.
    unknownRegion.replace(unknownRegion.find("{\"square\": {\"width\": 40"), 12, "{\"square\": {\"path\": \"nowhere\", ");
    writeFigure("noregion", unknownRegion);

    struct Case {
        const char* name;
        bool loaded;
        const char* line;
    };
    // Unreadable JSON leaves the node unloaded. Trouble with the atlas, its page or a region still
    // gives a loaded node, since the skeleton itself could be parsed.
    const Case cases[] = {
        {"none", false, "Unable to read skeleton file: animations/none.json"},
        {"plain", false, "animations/plain.json"},
        {"noatlas", true, "Unable to read atlas file: animations/noatlas.atlas"},
        {"nopage", true, "nopage_parts.png"},
        {"badline", true, "Atlas: animations/badline.atlas: line"},
        {"noregion", true, "region 'nowhere' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = harness.logLines().size();
        SkeletonNode* first = make(c.name);
        // The lines one request logs. If the first adds k lines, the total after the second must
        // be 2k, which shows that nothing was answered silently from the cache.
        const std::size_t once = harness.logLines().size() - before;
        SkeletonNode* second = make(c.name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->isLoaded(), c.loaded);
        EXPECT_EQ(second->isLoaded(), c.loaded);
        EXPECT_GE(logged(c.line), 1u);
        if (c.loaded) {
            // Both nodes are still alive here, so different pointers do mean two reads and not a
            // reused address.
            EXPECT_NE(first->getSkeletonData(), second->getSkeletonData());
        }
        // A missing image is reported once by the texture cache itself; the rest on every read.
        if (std::string(c.name) != "nopage") {
            EXPECT_EQ(harness.logLines().size() - before, 2 * once);
        }
    }
    // None of the six cases left an entry behind, partial results included.
    EXPECT_EQ(cache()->size(), 0u);
}

TEST_F(SkeletonCacheTest, NodesOfOneDataPoseSkinAndDeformOnTheirOwn) {
    SkeletonNode* a = make("fig");
    SkeletonNode* b = make("fig");
    ASSERT_EQ(a->getSkeletonData(), b->getSkeletonData());
    ASSERT_TRUE(a->setSkin("small"));
    ASSERT_NE(a->setAnimation(0, "wave", true), nullptr);
    ASSERT_NE(a->setAnimation(1, "bend", false), nullptr);
    ASSERT_NE(b->setAnimation(0, "wave", true), nullptr);
    // "wave" turns the arm by 90 degrees in one second, so 0.5 s gives 45 and 0.25 s gives 22.5.
    // Equal angles would mean that the pose is kept in the shared data.
    a->update(0.5f);
    b->update(0.25f);

    EXPECT_NEAR(a->findBone("arm")->rotation, 45.f, 1e-3f);
    EXPECT_NEAR(b->findBone("arm")->rotation, 22.5f, 1e-3f);
    // Three mesh points with x and y make six values, although the key frame lists just two. Node
    // b never played "bend" and has none.
    EXPECT_EQ(a->findSlot("cloth")->attachmentVertices.size(), 6u);
    EXPECT_TRUE(b->findSlot("cloth")->attachmentVertices.empty());
    // The skin change on a leaves b with the default picture.
    EXPECT_NE(a->findSlot("body")->getAttachment(), b->findSlot("body")->getAttachment());

    // A third node starts from the untouched setup pose.
    SkeletonNode* c = make("fig");
    EXPECT_EQ(c->getSkeletonData(), a->getSkeletonData());
    EXPECT_FLOAT_EQ(c->findBone("arm")->rotation, 0.f);
    EXPECT_TRUE(c->findSlot("cloth")->attachmentVertices.empty());
    EXPECT_EQ(c->findSlot("body")->getAttachment(), b->findSlot("body")->getAttachment());
    // Slot 0 is the body, the first in the figure's slot list. The picture a shows is the shared
    // skin's own object, so changing skin selects an attachment and does not copy it.
    EXPECT_EQ(c->getSkeletonData()->findSkin("small")->getAttachment(0, "square"),
              a->findSlot("body")->getAttachment());
}

// The shared timelines serve nodes far apart in one animation, frame after frame in turn.
TEST_F(SkeletonCacheTest, NodesAtDifferentTimesOfOneAnimationEachGetTheirOwnPose) {
    SkeletonNode* early = make("fig");
    SkeletonNode* late = make("fig");
    ASSERT_EQ(early->getSkeletonData(), late->getSkeletonData());
    ASSERT_NE(early->setAnimation(0, "steps", false), nullptr);
    ASSERT_NE(late->setAnimation(0, "steps", false), nullptr);
    // Puts this node three seconds ahead before the steps begin, so the two sit between different
    // pairs of keys.
    late->update(3.f);
    struct Step {
        float earlyDt, lateDt, earlyAngle, lateAngle;
    };
    // The early node reaches 0.5, 1.5, 1.75 and 3.75 s. At 1.75 s it is three quarters of the way
    // from 10 to 30, which is 25; at 3.75 s, from 60 to 100, it is 90. The late node reaches 3.5 s
    // for 80 and 3.9 s for 96, and a step of 0 must leave it unchanged.
    const Step steps[] = {
        {0.5f, 0.5f, 5.f, 80.f}, {1.f, 0.f, 20.f, 80.f}, {0.25f, 0.4f, 25.f, 96.f}, {2.f, 0.f, 90.f, 96.f},
    };
    for (const Step& step : steps) {
        // The updates alternate, so a key position remembered in the shared timeline for one node
        // would give the other a wrong angle.
        early->update(step.earlyDt);
        late->update(step.lateDt);
        EXPECT_NEAR(early->findBone("arm")->rotation, step.earlyAngle, 1e-3f);
        EXPECT_NEAR(late->findBone("arm")->rotation, step.lateAngle, 1e-3f);
    }
}

TEST_F(SkeletonCacheTest, PastTheCapTheOldestUnusedEntryGoesFirstThenTheOldestOfAll) {
    for (const char* name : {"one", "two", "three", "four"}) writeFigure(name);
    cache()->setCapacity(2);
    // The RefPtr keeps this node beyond the pool clearing below, so "one" counts as shown although
    // it is the oldest entry.
    engine::RefPtr<SkeletonNode> kept(make("one"));
    make("two");
    engine::AutoreleasePool::current().clear();  // no node shows "two" any more
    make("three");                               // over the cap: "two" goes, the older "one" is shown
    EXPECT_EQ(cache()->size(), 2u);
    std::size_t reads = cache()->getReadCount();
    // Found without a read, so being shown protected it. Asking also makes it more recent than
    // "three".
    EXPECT_EQ(make("one")->getSkeletonData(), kept->getSkeletonData());
    EXPECT_EQ(cache()->getReadCount(), reads);

    // Every entry shown: the least recently asked goes; its nodes keep their data.
    engine::AutoreleasePool::current().clear();
    engine::RefPtr<SkeletonNode> three(make("three"));
    // "three" was asked for again just before, so the order is now one, three, four. With a cap of
    // 2 and all of them shown, "one" has to go.
    engine::RefPtr<SkeletonNode> four(make("four"));
    EXPECT_EQ(cache()->size(), 2u);
    reads = cache()->getReadCount();
    EXPECT_EQ(make("three")->getSkeletonData(), three->getSkeletonData());
    EXPECT_EQ(cache()->getReadCount(), reads);
    // The entry was dropped, so this is a new read with its own data, while kept still points at
    // the old.
    EXPECT_NE(make("one")->getSkeletonData(), kept->getSkeletonData());
    EXPECT_EQ(cache()->getReadCount(), reads + 1);
    ASSERT_TRUE(kept->isLoaded());
    // Posing still works after the entry has gone, because the node itself keeps its data alive.
    kept->update(0.1f);
    EXPECT_FLOAT_EQ(kept->findBone("arm")->data.x, 20.f);
}

// Each figure's page is 8 x 8 opaque pixels: 192 bytes decoded. The budget counts the pages of the
// entries no node shows; shown ones stay whatever it is, and so does the one just handed out.
TEST_F(SkeletonCacheTest, TheByteBudgetCountsThePagesOfUnusedEntries) {
    constexpr std::size_t kPage = 8 * 8 * 3;
    for (const char* name : {"one", "two", "three"}) writeFigure(name);
    // Room for the page of one unused entry, so a second unused one is too many.
    cache()->setByteBudget(kPage);
    engine::RefPtr<SkeletonNode> one(make("one"));
    make("two");
    make("three");
    EXPECT_EQ(cache()->size(), 3u) << "all shown until the frame ends";
    EXPECT_EQ(cache()->unusedBytes(), 0u);
    engine::AutoreleasePool::current().clear();
    // "one" is held and adds nothing; "two" and "three" add 192 bytes each, 384 in all. Releasing
    // the nodes does not shrink the cache by itself, so the trim has to be asked for.
    EXPECT_EQ(cache()->unusedBytes(), 2 * kPage);
    cache()->trimToBudget();
    EXPECT_EQ(cache()->size(), 2u) << "two, the older unused one, goes";
    // Exactly the budget is allowed: trimming stops at 192 and does not go on to drop "three".
    EXPECT_EQ(cache()->unusedBytes(), kPage);
    std::size_t reads = cache()->getReadCount();
    make("three");
    EXPECT_EQ(cache()->getReadCount(), reads);
    // Reads the trimmed figure again, which brings the cache back to three entries.
    make("two");
    EXPECT_EQ(cache()->getReadCount(), reads + 1);

    cache()->setByteBudget(0);
    EXPECT_EQ(cache()->size(), 3u) << "the nodes of this frame still show them";
    // With the frame's nodes gone, "two" and "three" are unused and a budget of 0 removes both.
    // "one" stays because of its RefPtr.
    engine::AutoreleasePool::current().clear();
    cache()->trimToBudget();
    EXPECT_EQ(cache()->size(), 1u);
    EXPECT_EQ(make("one")->getSkeletonData(), one->getSkeletonData());
    // Read with nothing else to spare: kept for the node it is handed to.
    reads = cache()->getReadCount();
    // Even with a budget of 0 the new entry must outlast its own insertion, or the second request
    // would read the files again and the count would rise by 2.
    SkeletonNode* fresh = make("two");
    EXPECT_EQ(make("two")->getSkeletonData(), fresh->getSkeletonData());
    EXPECT_EQ(cache()->getReadCount(), reads + 1);
}

TEST_F(SkeletonCacheTest, DroppingUnusedDataLetsTheTextureCacheFreeTheAtlasPages) {
    writeFigure("other");
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Textures are looked up by full path here, unlike the relative names used to make nodes.
    const std::string figPage = dir + "animations/fig_parts.png", otherPage = dir + "animations/other_parts.png";
    engine::RefPtr<SkeletonNode> shown(make("other"));
    make("fig");
    engine::AutoreleasePool::current().clear();  // the "fig" node is gone, its data still cached

    // The page survives although no node draws it, because the cached skeleton data still refers
    // to it. Clearing textures alone therefore frees nothing here.
    textures->removeUnusedTextures();
    EXPECT_NE(textures->getTextureForKey(figPage), nullptr);

    // Has to come before the texture cleanup: once the unused entry is gone, nothing holds its
    // page. "other" keeps both its entry and its page, as a node shows it.
    Game::dropUnusedSkeletons();
    EXPECT_EQ(cache()->size(), 1u);
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey(figPage), nullptr);
    EXPECT_NE(textures->getTextureForKey(otherPage), nullptr);
    // A figure whose data and page were both freed can be loaded again from its files.
    EXPECT_TRUE(make("fig")->isLoaded());

    shown.reset();
    // The pool still holds the "fig" node made just above. Unless it is released as well, its
    // entry would count as shown and the cache could not become empty.
    engine::AutoreleasePool::current().clear();
    Game::dropUnusedSkeletons();
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureForKey(otherPage), nullptr);
    EXPECT_EQ(cache()->size(), 0u);
}

}  // namespace

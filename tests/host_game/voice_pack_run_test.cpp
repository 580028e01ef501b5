// A whole run of the game in Spanish against a pack server on the loopback address serving the
// generated Spanish voice pack: the pack is fetched once the home screen shows, and the character
// called afterwards greets and chats from it.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "support/Harness.h"
#include "support/LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the zip's bytes exact. A path that cannot be opened gives an empty string,
// which readdressed then fails to parse.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The generated manifest with its addresses moved to `folder`.
std::string readdressed(const std::string& path, const std::string& folder) {
    Json::Value manifest;
    std::istringstream text(readFile(path));
    // A failed parse becomes an empty string, which SetUp reports under the manifest's name
    // instead of serving it.
    if (!Json::parseFromStream(Json::CharReaderBuilder(), text, &manifest, nullptr)) return "";
    // The file names are appended directly, so `folder` has to end in a slash. The other members,
    // such as the version and the checksums, stay as generated.
    manifest["packageUrl"] = folder;
    manifest["remoteManifestUrl"] = folder + "project.manifest";
    manifest["remoteVersionUrl"] = folder + "version.manifest";
    return Json::writeString(Json::StreamWriterBuilder(), manifest);
}

struct VoicePackRunTest : ::testing::Test {
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so the pattern is a modifiable string
        // and `root` is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "toyphone-voices-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        const std::string packs = std::string(TOYPHONE_PACK_DIR) + "/es/";
        ASSERT_TRUE(fs::is_regular_file(packs + "sound_pack_es.zip")) << "the build writes the Spanish pack";
        // The limit is 2 × 1,048,576 = 2,097,152 bytes.
        EXPECT_LT(fs::file_size(packs + "sound_pack_es.zip"), 2u << 20) << "a pack stays a small download";
        const std::string folder = server.url("/packs/es/");
        for (const char* manifest : {"version.manifest", "project.manifest"}) {
            const std::string text = readdressed(packs + manifest, folder);
            ASSERT_FALSE(text.empty()) << manifest;
            server.serve(std::string("/packs/es/") + manifest, text);
        }
        server.serve("/packs/es/sound_pack_es.zip", readFile(packs + "sound_pack_es.zip"));
        // The unnamed stream closes at the end of the statement, so the settings are complete on
        // disk before the game reads them.
        std::ofstream(root + "settings.json") << "{\"voicePackServer\": \"" << server.url("/packs/") << "\"}";

        options.assets = testsupport::Harness::assetDir();
        options.dataDir = root + "data";
        options.eventLog = root + "events.jsonl";
        options.settings = root + "settings.json";
        options.deviceLanguage = "es";
        options.downloadPack = "es";
        options.script = root + "call.script";
        options.headless = true;
    }
    void TearDown() override {
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Parses the event log one line at a time, as each line is a JSON document of its own. Lines
    // that do not parse are skipped, and a missing log gives an empty list.
    std::vector<Json::Value> events() const {
        std::vector<Json::Value> found;
        std::ifstream in(options.eventLog);
        for (std::string line; std::getline(in, line);) {
            Json::Value v;
            std::istringstream text(line);
            if (Json::parseFromStream(Json::CharReaderBuilder(), text, &v, nullptr)) found.push_back(v);
        }
        return found;
    }

    testsupport::LocalHttpServer server;
    std::string root;
    host::HostOptions options;
};

TEST_F(VoicePackRunTest, TheCharacterCalledAfterTheDownloadSpeaksSpanishFromThePack) {
    // The download runs in real time while the headless game runs as fast as it can: the script
    // waits for it in real time, well before the idle call at three minutes of game time.
    std::ofstream(options.script) << "wait-log DownloadManager: Update finished.\n"
                                     "wait 1\n"
                                     "expect-screen HomeScene\n"
                                     "tap-slot home_screen cotact_list\n"
                                     "wait 1\n"
                                     "expect-screen ContactsListScene\n"
                                     "tap-bone contactlist contact5_willie-wee\n"
                                     "wait 4\n"
                                     "expect-screen CallerScene\n"
                                     "wait 2\n";
    // The game's two output streams share one temporary file, whose first 4096 bytes at most are
    // shown if the run fails. It is rewound before reading, and fread's count trims the unused
    // rest of the buffer.
    std::FILE* sink = std::tmpfile();
    const int status = host::HostRun(options, sink, sink).run();
    std::string said(4096, '\0');
    std::rewind(sink);
    said.resize(std::fread(said.data(), 1, said.size(), sink));
    std::fclose(sink);
    ASSERT_EQ(status, 0) << said;

    const std::string pack = options.dataDir + "/es/sound_pack_es/";
    // A negative time stands for a finish line not seen, which the check for at least 0.0 below
    // turns into a failure.
    double finishedAt = -1;
    std::vector<std::string> spoken;  // the call's lines, in the order they started
    // Reading an absent member of a const Json::Value gives null, and null reads as an empty
    // string. Log lines and sound events can therefore pass through the same loop without checks
    // for their members.
    for (const Json::Value& e : events()) {
        const std::string line = e["line"].asString();
        if (line.rfind("DownloadManager: Update finished.", 0) == 0) finishedAt = e["t"].asDouble();
        const std::string path = e["path"].asString();
        // The match leaves out the folder, so a line played from the built-in assets is collected
        // too and then fails the exact path comparison below.
        if (e["kind"] == "sound" && e["op"] == "playEffect" && path.find("calling/character_") != std::string::npos)
            spoken.push_back(path);
    }
    ASSERT_GE(finishedAt, 0.0) << "the pack was installed";
    // Stops here on any other count, because the checks below index both entries: the greeting
    // first, then the chat line.
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(spoken[0], pack + "calling/character_entry_5.mp3");
    EXPECT_EQ(spoken[1], pack + "calling/character_sound_5.mp3");
    EXPECT_TRUE(fs::is_regular_file(spoken[0]));
    EXPECT_GT(fs::file_size(spoken[1]), 10000u) << "a real recording, unpacked from the generated zip";
}

}  // namespace

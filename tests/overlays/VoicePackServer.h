#pragma once
// A voice-pack server on the loopback address: each language's folder holds
// its version file, its manifest and the packed pack, laid out as the asset
// manager reads them.
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "engine/PackageFiles.h"
#include "support/LocalHttpServer.h"

namespace overlaytest {

// Answers of the pack server that fail, come slowly (ten pieces 30 ms apart) or stop half way.
inline testsupport::LocalHttpServer::Reply failing(int status) {
    testsupport::LocalHttpServer::Reply r;
    r.body = "down";
    r.status = status;
    return r;
}
inline testsupport::LocalHttpServer::Reply slowly(const std::string& body) {
    testsupport::LocalHttpServer::Reply r;
    r.body = body;
    r.dripBytes = body.size() / 10 + 1;
    r.dripMilliseconds = 30;
    return r;
}
inline testsupport::LocalHttpServer::Reply cutHalfway(const std::string& body) {
    testsupport::LocalHttpServer::Reply r;
    r.body = body;
    r.cutAfter = body.size() / 2;
    return r;
}

// A zip of the entries, stored uncompressed so that its size is what the entries give.
inline std::string zipOf(const std::map<std::string, std::string>& entries) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("toyphone-pack-" + std::to_string(::getpid()) + ".zip")).string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return "";
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        if (index >= 0) zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string out;
    if (file) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) out.append(buffer, n);
        std::fclose(file);
    }
    std::filesystem::remove(path);
    return out;
}

// Bytes that do not shrink, so that a download takes several progress steps.
inline std::string noise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return bytes;
}

class VoicePackServer {
public:
    static constexpr const char* kVoice = "sound_pack_es/voices/hello.mp3";

    // The base address to put in the build settings.
    std::string base() const { return http.url("/packs/"); }
    std::string zipPath(const std::string& code) const { return "/packs/" + code + "/sound_pack_" + code + ".zip"; }

    // Publishes `version` of the pack of `code` holding `voice` under kVoice (for "es"). The zip
    // answer can be replaced afterwards to damage it; `md5` overrides the manifest's sum.
    void publish(const std::string& code, const std::string& version, const std::string& voice,
                 const std::string& md5 = "") {
        const std::string folder = http.url("/packs/" + code + "/");
        const std::string zip = zipOf({{"sound_pack_" + code + "/voices/hello.mp3", voice},
                                       {"sound_pack_" + code + "/filler.bin", noise(400000, 7)}});
        const std::string head = "\"version\": \"" + version + "\", \"packageUrl\": \"" + folder +
                                 "\", \"remoteManifestUrl\": \"" + folder + "project.manifest\", \"remoteVersionUrl\": \"" +
                                 folder + "version.manifest\"";
        http.serve("/packs/" + code + "/version.manifest", "{" + head + "}");
        http.serve("/packs/" + code + "/project.manifest",
                 "{" + head + ", \"assets\": {\"sound_pack_" + code + "\": {\"path\": \"sound_pack_" + code +
                     ".zip\", \"md5\": \"" + (md5.empty() ? engine::md5Hex(zip) : md5) +
                     "\", \"compressed\": true}}}");
        http.serve(zipPath(code), zip);
        zipBytes = zip;
    }

    testsupport::LocalHttpServer http;
    std::string zipBytes;
};

}  // namespace overlaytest

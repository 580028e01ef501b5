/*
 * Answers requests for parsed skeletons from a map and reads the files only when no entry matches
 * or a file's stamp has changed. get() builds the key, compares fresh file stamps with the stored
 * ones and, on a miss, loads, stores and trims. An entry counts as unused when the map holds the
 * last shared_ptr to its data, so a caller keeps an entry in use simply by holding the pointer it
 * was given. Each hit or store advances clock_, which orders the entries for eviction.
 */
#include "shell/SkeletonCache.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/FileUtils.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"

namespace Game {
namespace {

// The newlines keep the parts apart: without them the paths "a" and "bc" would give the same key
// as "ab" and "c".
std::string cacheKey(const std::string& jsonFull, const std::string& atlasFull, float scale, uint8_t key) {
    // %a keeps every bit of the scale: 1.5 and 1.5000001 are different skeletons.
    char tail[64];
    std::snprintf(tail, sizeof tail, "\n%a\n%u", double(scale), unsigned(key));
    return jsonFull + '\n' + atlasFull + tail;
}

}  // namespace

SkeletonCache* SkeletonCache::shared() {
    // Never deleted, so no destructor runs at exit to release atlas pages after the engine has
    // gone.
    static SkeletonCache* instance = new SkeletonCache();
    return instance;
}

SkeletonCache::FileStamp SkeletonCache::stampOf(const std::string& fullPath) {
    // A path that stat() cannot read keeps size -1 and time 0, so two failed looks compare equal
    // and do not by themselves cause another read.
    FileStamp stamp;
    struct stat st;
    if (::stat(fullPath.c_str(), &st) != 0) return stamp;
    stamp.size = static_cast<long long>(st.st_size);
    stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
}

std::size_t SkeletonCache::pageBytes(const skeleton::SkeletonData& data) {
    std::size_t bytes = 0;
    if (data.atlas)
        for (const auto& page : data.atlas->pages())
            if (page->texture) bytes += page->texture->getByteSize();
    return bytes;
}

std::size_t SkeletonCache::unusedBytes() const {
    std::size_t bytes = 0;
    // A count of 1 is the map's own reference. Nodes let go of their data without telling the
    // cache, so the sum is taken afresh on each call.
    for (const auto& entry : entries_)
        if (entry.second.data.use_count() == 1) bytes += entry.second.bytes;
    return bytes;
}

std::shared_ptr<const skeleton::SkeletonData> SkeletonCache::get(const std::string& jsonPath,
                                                                 const std::string& atlasPath, float scale,
                                                                 uint8_t key) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string jsonFull = files->fullPathForFilename(jsonPath);
    const std::string atlasFull = files->fullPathForFilename(atlasPath);
    if (jsonFull.empty() || atlasFull.empty()) {
        // Not cacheable; the loader logs what is missing.
        ++reads_;
        return skeleton::SkeletonNode::loadScrambledFile(key, jsonPath, atlasPath, scale).data;
    }
    const std::string id = cacheKey(jsonFull, atlasFull, scale, key);
    // Stamped before the load: a file rewritten while it is being read then differs from its
    // stored stamp and is read again on the next ask.
    const FileStamp jsonStamp = stampOf(jsonFull), atlasStamp = stampOf(atlasFull);
    auto it = entries_.find(id);
    if (it != entries_.end()) {
        if (it->second.json == jsonStamp && it->second.atlas == atlasStamp) {
            it->second.lastUse = ++clock_;
            return it->second.data;
        }
        // Only the map's reference goes; nodes showing the old data keep it.
        entries_.erase(it);
    }

    ++reads_;
    skeleton::SkeletonNode::FileLoad load = skeleton::SkeletonNode::loadScrambledFile(key, jsonPath, atlasPath, scale);
    if (load.clean) {
        entries_[id] = Entry{load.data, jsonStamp, atlasStamp, ++clock_, load.data ? pageBytes(*load.data) : 0};
        trim();
    }
    return load.data;
}

// An empty map exceeds neither limit, so there is always a victim to erase. With a capacity of 2
// and A in use (lastUse 1), B unused (5) and C unused (3), B displaces A for being unused, then C
// displaces B for being older, and C goes. At capacity 0 even the new entry goes, yet get() still
// returns its data.
void SkeletonCache::trim() {
    // The entry just read is not unused: the caller's load still holds its data.
    while (entries_.size() > capacity_ || unusedBytes() > byteBudget_) {
        auto victim = entries_.end();
        bool victimUnused = false;
        // Unused entries first, the least recently asked first (past the byte budget there is an
        // unused one); past the entry cap any entry may go.
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            const bool free = it->second.data.use_count() == 1;
            if (victim == entries_.end() || (free && !victimUnused) ||
                (free == victimUnused && it->second.lastUse < victim->second.lastUse)) {
                victim = it;
                victimUnused = free;
            }
        }
        entries_.erase(victim);
    }
}

void SkeletonCache::dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // erase() hands back the next iterator; advancing the erased one would be undefined.
        if (it->second.data.use_count() == 1) it = entries_.erase(it);
        else ++it;
    }
}

void SkeletonCache::clear() { entries_.clear(); }

void SkeletonCache::setByteBudget(std::size_t bytes) {
    byteBudget_ = bytes;
    trim();
}

void SkeletonCache::setCapacity(std::size_t capacity) {
    capacity_ = capacity;
    trim();
}

}  // namespace Game

#pragma once
// Parsed skeletons kept by (JSON file, atlas file, scale, key), so every further node of the same
// files shares one immutable SkeletonData instead of reading and parsing them again. Main thread
// only.
//
// Bounded twice: by entries, and by the bytes of the decoded atlas pages of the entries no node
// uses (those the cache alone keeps alive; the pages of shown skeletons are held by their nodes
// anyway). Past the byte budget unused entries go, least recently asked first.
//
// Only loads that logged nothing are kept: a missing or broken file is read (and logged) again
// each time it is asked for. A file changed on disk since it was read is read again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace skeleton {
class SkeletonData;
}

namespace Game {

class SkeletonCache {
public:
    static constexpr std::size_t kDefaultCapacity = 32;
    static constexpr std::size_t kDefaultByteBudget = std::size_t(16) << 20;

    static SkeletonCache* shared();

    // The data of the files (asset paths); null when the JSON cannot be read (the loader logs why).
    std::shared_ptr<const skeleton::SkeletonData> get(const std::string& jsonPath, const std::string& atlasPath,
                                                      float scale, uint8_t key);

    // Forgets the data that no node uses any more, so the atlas pages it held can be freed.
    void dropUnused();
    void clear();

    // Past the capacity the least recently asked entry no node uses goes first, else the least
    // recently asked of all (its nodes keep their data).
    void setCapacity(std::size_t capacity);
    std::size_t getCapacity() const { return capacity_; }
    // Bytes of atlas pages that entries no node uses may keep; past it such entries go.
    void setByteBudget(std::size_t bytes);
    // Lets the unused entries over the budget go (they became unused since the last ask).
    void trimToBudget() { trim(); }
    // The atlas pages of the entries no node uses, in bytes decoded.
    std::size_t unusedBytes() const;
    std::size_t size() const { return entries_.size(); }
    // Files read so far, cached or not.
    std::size_t getReadCount() const { return reads_; }

private:
    struct FileStamp {
        long long size = -1;
        long long modified = 0;
        bool operator==(const FileStamp& o) const { return size == o.size && modified == o.modified; }
    };
    struct Entry {
        std::shared_ptr<const skeleton::SkeletonData> data;
        FileStamp json, atlas;
        unsigned long long lastUse = 0;
        std::size_t bytes = 0;
    };
    static FileStamp stampOf(const std::string& fullPath);
    static std::size_t pageBytes(const skeleton::SkeletonData& data);
    void trim();

    std::map<std::string, Entry> entries_;
    std::size_t capacity_ = kDefaultCapacity;
    std::size_t byteBudget_ = kDefaultByteBudget;
    std::size_t reads_ = 0;
    unsigned long long clock_ = 0;
};

}  // namespace Game

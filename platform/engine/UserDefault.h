#pragma once
// The key-value store: bool, int, float and string values by key, kept in
// memory and written to one JSON file in the writable directory by flush().
// A flush replaces the file atomically (temporary file, fsync, rename), so a
// crash leaves either the old or the new store. A store that cannot be read
// is moved aside under another name, reported once, and the run starts from
// defaults. A value of the wrong type gives the default and one log line.
#include <set>
#include <string>

#include <json/value.h>

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.json";

    // Loads the store from the writable directory on first use. When the writable directory has
    // changed since (a new data directory), the old store is flushed and the new one loaded.
    static UserDefault* getInstance();
    // Flushes pending writes and forgets the instance.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // Infinity and NaN are refused with a log line; the file could not hold them.
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store if anything changed since the last flush. Returns false on a failed write.
    bool flush();
    const std::string& getFilePath() const { return path_; }

private:
    explicit UserDefault(std::string directory);
    void load();
    void keepAside(const std::string& reason);
    void set(const std::string& key, Json::Value value, const char* type);
    const Json::Value* find(const std::string& key) const;
    // The default is used instead of `value`: said once per key.
    void reportWrongType(const std::string& key, const Json::Value& value, const char* wanted) const;

    std::string directory_;
    std::string path_;
    Json::Value values_{Json::objectValue};
    bool dirty_ = false;
    bool writable_ = true;
    mutable std::set<std::string> reported_;
};

}  // namespace engine

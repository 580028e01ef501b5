/*
 * Keeps key-value settings as one JSON object in memory and saves them to a file in the writable
 * directory. getInstance loads the file on first use; the getters read from memory and fall back
 * to the caller's default when a key is absent or has an unusable type. Setters and deletion
 * change memory and mark the store dirty, and only flush writes it out. A file that cannot be read
 * is moved aside, or, if that fails, saving is switched off for the life of the instance.
 */
#include "engine/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>

#include <json/writer.h>

#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace engine {
namespace {

UserDefault* sharedStore = nullptr;

// One write may take fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted call is repeated; any other error, or a write of nothing, gives false.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string valueJson(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

}  // namespace

// The store belongs to one directory. When the writable path has changed, the old store is flushed
// and deleted and another loaded, so a pointer kept from an earlier call may dangle.
UserDefault* UserDefault::getInstance() {
    const std::string dir = FileUtils::getInstance()->getWritablePath();
    if (sharedStore && sharedStore->directory_ != dir) destroyInstance();
    if (!sharedStore) {
        sharedStore = new UserDefault(dir);
        sharedStore->load();
    }
    return sharedStore;
}

void UserDefault::destroyInstance() {
    if (!sharedStore) return;
    sharedStore->flush();
    delete sharedStore;
    sharedStore = nullptr;
}

UserDefault::UserDefault(std::string directory) : directory_(std::move(directory)), path_(directory_ + kFileName) {}

void UserDefault::load() {
    std::string text, why;
    if (!readRegularFile(path_, text, why)) {
        // No store yet is the first run, not a fault.
        if (why != "no such file") keepAside(why);
        return;
    }
    JsonReadOptions options;
    options.strict = true;
    options.stackLimit = 64;
    Json::Value root;
    std::string errors;
    const bool ok = readJson(text, root, errors, options) == JsonRead::Ok;
    if (!ok || !root.isObject()) {
        if (ok) errors = "not a JSON object";
        // Keep the first line of the parser's message for the single log line.
        keepAside(errors.substr(0, errors.find('\n')));
        return;
    }
    values_ = std::move(root);
}

void UserDefault::keepAside(const std::string& reason) {
    std::string aside = path_ + ".corrupt";
    struct stat st {};
    // Tries .corrupt, then .corrupt.1 and so on, ending at .corrupt.99. lstat does not follow
    // links, so even a dangling link counts as a taken name.
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0 && n < 100; ++n) aside = path_ + ".corrupt." + std::to_string(n);
    if (::rename(path_.c_str(), aside.c_str()) == 0) {
        log("UserDefault: store %s is unreadable (%s); kept as %s, starting from defaults", path_.c_str(),
            reason.c_str(), aside.c_str());
        return;
    }
    // Never overwrite what could not be moved away: this run keeps its values in memory only.
    writable_ = false;
    log("UserDefault: store %s is unreadable (%s) and cannot be moved aside (%s); starting from defaults, "
        "changes will not be saved",
        path_.c_str(), reason.c_str(), std::strerror(errno));
}

// Returns null for an absent key. Json::Value::find accepts only an object or null value, which is
// why load rejects any other root.
const Json::Value* UserDefault::find(const std::string& key) const {
    return values_.find(key.data(), key.data() + key.size());
}

void UserDefault::reportWrongType(const std::string& key, const Json::Value& value, const char* wanted) const {
    // One log line per key, however often it is read; later mismatches on that key stay silent
    // even if its type has changed.
    if (!reported_.insert(key).second) return;
    // Indexed by Json::ValueType, so the order must follow that enum; signed and unsigned integers
    // are separate there, hence the repeated entry.
    static const char* const kKinds[] = {"null",     "an integer", "an integer", "a number",
                                         "a string", "a boolean",  "a list",     "an object"};
    const auto kind = std::size_t(value.type());
    log("UserDefault: \"%s\" holds %s where %s is read; using the default", key.c_str(),
        kind < sizeof kKinds / sizeof kKinds[0] ? kKinds[kind] : "a value", wanted);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool();
    // Any nonzero number counts as true, 0.5 included.
    if (v->isNumeric()) return v->asDouble() != 0.0;
    reportWrongType(key, *v, "a boolean");
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isBool()) return v->asBool() ? 1 : 0;
    if (!v->isNumeric()) {
        reportWrongType(key, *v, "an integer");
        return defaultValue;
    }
    if (v->isInt()) return v->asInt();
    const double d = v->asDouble();
    if (std::isnan(d)) return defaultValue;
    // Converting a double outside the range of int is undefined, so it is clamped first: 3e9 gives
    // 2147483647. Values in range lose their fraction towards zero, so -2.9 gives -2.
    if (d >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(d);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (v->isNumeric()) return v->asFloat();
    reportWrongType(key, *v, "a number");
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Json::Value* v = find(key);
    if (!v) return defaultValue;
    if (!v->isString()) {
        reportWrongType(key, *v, "a string");
        return defaultValue;
    }
    return v->asString();
}

// Changes memory only. The trace has to come first, because value is moved from afterwards.
// Setting an equal value still marks the store dirty.
void UserDefault::set(const std::string& key, Json::Value value, const char* type) {
    if (Trace::enabled()) {
        Trace::emit("store", "{\"op\":\"set\",\"key\":" + Trace::quote(key) + ",\"type\":\"" + type +
                                 "\",\"value\":" + valueJson(value) + "}");
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, Json::Value(value), "bool"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, Json::Value(value), "int"); }
void UserDefault::setFloatForKey(const std::string& key, float value) {
    // JSON has no infinity or NaN: written out, they would make the whole file unreadable.
    if (!std::isfinite(value)) {
        log("UserDefault: %s is not a finite number; \"%s\" keeps its value", std::to_string(value).c_str(),
            key.c_str());
        return;
    }
    set(key, Json::Value(double(value)), "float");
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Json::Value(value), "string");
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Deleting an absent key leaves the store clean and emits no event.
    if (!find(key)) return;
    values_.removeMember(key);
    dirty_ = true;
    Trace::emit("store", "{\"op\":\"delete\",\"key\":" + Trace::quote(key) + "}");
}

// Writes a temporary file, syncs it, then renames it over the store, so path_ holds either the old
// contents or the new, not a half-written mix. Returns true at once when nothing has changed, and
// false when the store could not be moved aside at load. After a failure dirty_ stays set, so the
// next flush tries again.
bool UserDefault::flush() {
    if (!dirty_) return true;
    if (!writable_) return false;
    FileUtils::getInstance()->createDirectory(directory_);

    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::string text = Json::writeString(builder, values_) + "\n";
    const std::string temp = path_ + ".tmp";

    const char* failedStep = nullptr;
    int err = 0;
    // Only the first failure is kept: close still runs after a failed write and could otherwise
    // replace the errno that explains it.
    auto fail = [&](const char* step) {
        if (!failedStep) {
            failedStep = step;
            err = errno;
        }
    };
    // O_TRUNC clears whatever an interrupted flush left in the temporary file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("open");
    } else {
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // new name on incomplete contents.
        if (!writeAll(fd, text)) fail("write");
        else if (::fsync(fd) != 0) fail("fsync");
        if (::close(fd) != 0) fail("close");
        // Reached with a clean record only if write, fsync and close all succeeded; otherwise the
        // old store stays in place.
        if (!failedStep && ::rename(temp.c_str(), path_.c_str()) != 0) fail("rename");
    }
    if (failedStep) {
        // A write that returns 0 need not set errno, so EIO stands in for a zero error.
        log("UserDefault: flush of %s failed at %s: %s", path_.c_str(), failedStep, std::strerror(err ? err : EIO));
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open the directory does not fail the flush, since the new file already stands at
    // path_.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dirty_ = false;
    Trace::emit("store", "{\"op\":\"flush\"}");
    return true;
}

}  // namespace engine

#pragma once
// Typed, non-throwing access to JSON members for the skeleton reader. Each wrong-typed value
// is reported through the Problems sink and replaced by the default.
#include <json/json.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace skeleton {

// Problems of one document, logged when it has been read: one line per kind of fault (the first
// one met, with how many more there were), not one per element of a large file.
class Problems {
public:
    explicit Problems(std::string source) : source_(std::move(source)) {}
    ~Problems();
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;
    // The format names the kind of fault.
    void report(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same, for a format shared by several kinds of fault.
    void reportKind(const std::string& kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int count() const { return count_; }
    // Drops later reports: after a broken document they only echo where the text was cut off.
    void quiet() { quiet_ = true; }
    const std::string& source() const { return source_; }

private:
    struct Fault {
        std::string kind;
        std::string first;
        int count = 0;
    };
    void add(const std::string& kind, const char* format, va_list args);

    std::string source_;
    std::vector<Fault> faults_;
    int count_ = 0;
    bool quiet_ = false;
};

// Member `key` of an object; a null value when absent or when `object` is not an object.
const Json::Value& member(const Json::Value& object, const char* key);

class Fields {
public:
    // `what` names the object in messages ("bone arm", "slot hat").
    Fields(const Json::Value& object, Problems& problems, std::string what)
        : object_(object), problems_(problems), what_(std::move(what)) {}

    const Json::Value& get(const char* key) const { return member(object_, key); }
    bool has(const char* key) const { return !get(key).isNull(); }
    float number(const char* key, float fallback) const;
    int integer(const char* key, int fallback) const;
    bool boolean(const char* key, bool fallback) const;
    std::string string(const char* key, const std::string& fallback) const;
    // RRGGBBAA (or RRGGBB) hex.
    engine::Color4F color(const char* key) const;
    // Arrays of numbers; a wrong-typed element makes the whole array empty.
    bool numbers(const char* key, std::vector<float>& out, float scale = 1.f) const;
    bool integers(const char* key, std::vector<int>& out) const;
    // Reports a problem about this object.
    void wrong(const char* key, const char* expected) const;
    const std::string& what() const { return what_; }
    Problems& problems() const { return problems_; }

private:
    const Json::Value& object_;
    Problems& problems_;
    std::string what_;
};

// Numbers without jsoncpp's range checks (which throw).
bool toFloat(const Json::Value& v, float& out);
bool toInt(const Json::Value& v, int& out);
bool parseColor(const std::string& hex, engine::Color4F& out);

}  // namespace skeleton

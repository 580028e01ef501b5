/*
 * Turns members of a parsed JSON object into plain C++ values and gathers complaints about those
 * that don't fit. Each Fields getter looks its key up through member, treats null as absent, and
 * hands the value to a converter such as toFloat or toInt. A failed conversion goes through wrong
 * to the shared Problems object and the caller gets a fallback, so reading carries on. Problems
 * logs nothing until it is destroyed. Fields keeps references to both the JSON object and the
 * Problems, so both must outlive it.
 */
#include "skeleton/JsonFields.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/Log.h"

namespace skeleton {

// Kinds come out in the order they were first met. The first message is printed in full, so three
// faults of one kind end with "and 2 more like it".
Problems::~Problems() {
    for (const Fault& f : faults_) {
        if (f.count == 1)
            engine::log("SkeletonJson: %s: %s", source_.c_str(), f.first.c_str());
        else
            engine::log("SkeletonJson: %s: %s (and %d more like it)", source_.c_str(), f.first.c_str(), f.count - 1);
    }
}

// The unexpanded format serves as the kind, so calls that differ only in their arguments are
// grouped together.
void Problems::report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    add(format, format, args);
    va_end(args);
}

void Problems::reportKind(const std::string& kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    add(kind, format, args);
    va_end(args);
}

void Problems::add(const std::string& kind, const char* format, va_list args) {
    // Once quiet, reports are not even counted, so count() stays where it was.
    if (quiet_) return;
    ++count_;
    for (Fault& f : faults_) {
        if (f.kind == kind) {
            ++f.count;
            return;
        }
    }
    // Only the first fault of a kind is formatted; text beyond 511 characters is cut off.
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    faults_.push_back(Fault{kind, message, 1});
}

const Json::Value& member(const Json::Value& object, const char* key) {
    // Static because callers keep the returned reference after this call ends.
    static const Json::Value null;
    if (!object.isObject()) return null;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

bool toFloat(const Json::Value& v, float& out) {
    if (!v.isNumeric()) return false;
    const double d = v.asDouble();
    // Beyond the float range the narrowing would give infinity (or worse).
    const bool fits = std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
    out = fits ? float(d) : 0.f;
    return fits;
}

// Fractions are cut toward zero, so 2.7 gives 2. On failure out is left untouched.
bool toInt(const Json::Value& v, int& out) {
    if (v.isInt()) {
        out = v.asInt();
        return true;
    }
    if (!v.isNumeric()) return false;
    const double d = v.asDouble();
    // Checked before the cast, since converting a double outside int's range is undefined.
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    out = int(d);
    return true;
}

// Two hex digits make one channel: "FF8000" gives 1, 128/255 and 0, with alpha left at 1. out is
// written only on success.
bool parseColor(const std::string& hex, engine::Color4F& out) {
    if (hex.size() != 8 && hex.size() != 6) return false;
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return false;
            value = value * 16 + digit;
        }
        channels[i / 2] = float(value) / 255.f;
    }
    out = engine::Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

void Fields::wrong(const char* key, const char* expected) const {
    // The kind leaves out what_, so the same mistake in many bones is logged as one line.
    problems_.reportKind(std::string(key) + " " + expected, "%s: '%s' should be %s", what_.c_str(), key, expected);
}

float Fields::number(const char* key, float fallback) const {
    const Json::Value& v = get(key);
    if (v.isNull()) return fallback;
    float out;
    if (toFloat(v, out)) return out;
    wrong(key, "a finite number");
    return fallback;
}

int Fields::integer(const char* key, int fallback) const {
    const Json::Value& v = get(key);
    if (v.isNull()) return fallback;
    int out;
    if (toInt(v, out)) return out;
    wrong(key, "an integer");
    return fallback;
}

bool Fields::boolean(const char* key, bool fallback) const {
    const Json::Value& v = get(key);
    if (v.isNull()) return fallback;
    if (v.isBool()) return v.asBool();
    wrong(key, "true or false");
    return fallback;
}

std::string Fields::string(const char* key, const std::string& fallback) const {
    const Json::Value& v = get(key);
    if (v.isNull()) return fallback;
    if (v.isString()) return v.asString();
    wrong(key, "a string");
    return fallback;
}

engine::Color4F Fields::color(const char* key) const {
    const Json::Value& v = get(key);
    engine::Color4F out;
    if (v.isNull()) return out;
    if (v.isString() && parseColor(v.asString(), out)) return out;
    wrong(key, "a colour RRGGBBAA");
    return engine::Color4F();
}

bool Fields::numbers(const char* key, std::vector<float>& out, float scale) const {
    out.clear();
    const Json::Value& v = get(key);
    // An absent array is not an error: the result is true with out empty.
    if (v.isNull()) return true;
    if (!v.isArray()) {
        wrong(key, "an array of numbers");
        return false;
    }
    out.reserve(v.size());
    for (const Json::Value& e : v) {
        float f;
        if (!toFloat(e, f)) {
            wrong(key, "an array of numbers");
            // Dropping everything avoids a shortened list whose later values would sit at the
            // wrong positions.
            out.clear();
            return false;
        }
        out.push_back(f * scale);
    }
    return true;
}

bool Fields::integers(const char* key, std::vector<int>& out) const {
    out.clear();
    const Json::Value& v = get(key);
    if (v.isNull()) return true;
    if (!v.isArray()) {
        wrong(key, "an array of integers");
        return false;
    }
    out.reserve(v.size());
    for (const Json::Value& e : v) {
        int i;
        if (!toInt(e, i)) {
            wrong(key, "an array of integers");
            out.clear();
            return false;
        }
        out.push_back(i);
    }
    return true;
}

}  // namespace skeleton

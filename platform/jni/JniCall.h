#pragma once
// One call of a static Java method: looks the method up, owns the local
// references made for the call and deletes them (and the class reference)
// when it goes out of scope. A Java exception thrown by the method is cleared
// and logged. Every call is a "jni" trace event naming the class and method;
// arguments are never traced.
#include <string>
#include <vector>

#include "jni/JniHelper.h"

namespace engine {

class JniCall {
public:
    JniCall(const char* className, const char* methodName, const char* signature);
    ~JniCall();
    JniCall(const JniCall&) = delete;
    JniCall& operator=(const JniCall&) = delete;

    // False when the VM, the class or the method is missing.
    explicit operator bool() const { return info_.env != nullptr; }
    JNIEnv* env() const { return info_.env; }

    jstring string(const std::string& utf8);
    jobjectArray stringArray(const std::vector<std::string>& texts);

    // Pass jint / jboolean / jfloat / jobject arguments, as the signature says.
    template <class... Args>
    void callVoid(Args... args) {
        if (!*this) return;
        info_.env->CallStaticVoidMethod(info_.classID, info_.methodID, args...);
        afterCall();
    }
    template <class... Args>
    bool callBoolean(bool fallback, Args... args) {
        if (!*this) return fallback;
        const jboolean result = info_.env->CallStaticBooleanMethod(info_.classID, info_.methodID, args...);
        return afterCall() ? fallback : result == JNI_TRUE;
    }
    template <class... Args>
    float callFloat(float fallback, Args... args) {
        if (!*this) return fallback;
        const jfloat result = info_.env->CallStaticFloatMethod(info_.classID, info_.methodID, args...);
        return afterCall() ? fallback : result;
    }
    // A null result gives "".
    template <class... Args>
    std::string callString(Args... args) {
        if (!*this) return "";
        auto result = static_cast<jstring>(info_.env->CallStaticObjectMethod(info_.classID, info_.methodID, args...));
        if (afterCall()) return "";
        track(result);
        return JniHelper::jstring2string(info_.env, result);
    }

private:
    void track(jobject local);
    // True when the call threw.
    bool afterCall();

    JniMethodInfo info_;
    std::string what_;
    std::vector<jobject> locals_;
};

}  // namespace engine

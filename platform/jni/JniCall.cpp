/*
 * Carries one static Java call from lookup to cleanup. When the lookup fails, info_.env stays null
 * and the later steps do nothing or return a fallback. An object must be used and destroyed on the
 * thread that made it, because its environment and local references belong to that thread.
 */
#include "jni/JniCall.h"

#include "engine/Trace.h"

namespace engine {

JniCall::JniCall(const char* className, const char* methodName, const char* signature)
    : what_(std::string(className) + "." + methodName) {
    const bool found = JniHelper::getStaticMethodInfo(info_, className, methodName, signature);
    if (Trace::enabled()) {
        Trace::emit("jni", "{\"class\":" + Trace::quote(className) + ",\"method\":" + Trace::quote(methodName) +
                               ",\"found\":" + (found ? "true" : "false") + "}");
    }
}

JniCall::~JniCall() {
    if (!info_.env) return;
    // A native thread may not return to Java for a long time, so undeleted references would pile
    // up.
    for (jobject local : locals_) info_.env->DeleteLocalRef(local);
    info_.env->DeleteLocalRef(info_.classID);
}

jstring JniCall::string(const std::string& utf8) {
    if (!info_.env) return nullptr;
    jstring text = JniHelper::newString(info_.env, utf8);
    track(text);
    return text;
}

jobjectArray JniCall::stringArray(const std::vector<std::string>& texts) {
    if (!info_.env) return nullptr;
    jobjectArray array = JniHelper::newStringArray(info_.env, texts);
    track(array);
    return array;
}

void JniCall::track(jobject local) {
    if (local) locals_.push_back(local);
}

bool JniCall::afterCall() { return JniHelper::clearException(info_.env, what_.c_str()); }

}  // namespace engine

#pragma once
// Calls into the Java side: the process's Java VM, static-method lookup and
// string conversion that keeps every Unicode character (through UTF-16, never
// modified UTF-8).
#include <jni.h>

#include <string>
#include <vector>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference the caller deletes
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed;
    // nullptr without a VM.
    static JNIEnv* getEnv();

    // Looks up a static method. On failure logs one line, clears the pending
    // Java exception and leaves info empty.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // A null Java string gives "".
    static std::string jstring2string(JNIEnv* env, jstring text);
    static std::string jstring2string(jstring text);
    // A new local reference; invalid UTF-8 sequences become U+FFFD.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    // A new local reference to a String[] of the given texts, in order.
    static jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& texts);

    // Clears a pending Java exception; logs one line naming what was called.
    static bool clearException(JNIEnv* env, const char* what);
};

}  // namespace engine

#pragma once
// Shared by the test programs that run on a real Java VM.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "bridges/Ads.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "jni/JavaHost.h"
#include "jni/JniHelper.h"

namespace javatest {

// -Xcheck:jni makes the VM report misuse (pending exceptions, leaked local
// references) through its message hook, i.e. as "JavaHost: " log lines.
inline void startJava(const std::string& jar, std::vector<std::string> vmOptions = {}) {
    vmOptions.push_back("-Xcheck:jni");
    ASSERT_TRUE(engine::JavaHost::start({{jar}, "", vmOptions}));
    ASSERT_NE(engine::JniHelper::getEnv(), nullptr);
}

class LogCapture {
public:
    LogCapture() : id_(engine::Log::addSink([this](const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { engine::Log::removeSink(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

class TraceCapture {
public:
    TraceCapture() {
        engine::Trace::setSink([this](const std::string& kind, const std::string& body) {
            events.push_back(kind + " " + body);
        });
    }
    ~TraceCapture() { engine::Trace::setSink(nullptr); }
    std::vector<std::string> events;
};

// The UTF-16 units of a Java string as the VM holds them, read without the
// conversion under test.
inline std::u16string rawJavaString(JNIEnv* env, jstring text) {
    if (!text) return u"<null>";
    const jsize length = env->GetStringLength(text);
    std::u16string out(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(out.data()));
    return out;
}

inline jstring rawNewJavaString(JNIEnv* env, const std::u16string& units) {
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Calls a static void Java method as the Java side's own code would run.
inline void callJava(JNIEnv* env, const char* className, const char* name, const char* signature, ...) {
    jclass cls = env->FindClass(className);
    ASSERT_NE(cls, nullptr) << className;
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    ASSERT_NE(method, nullptr) << name;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(cls, method, args);
    va_end(args);
    EXPECT_FALSE(env->ExceptionCheck()) << name;
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

// Made-up network identifiers, one per field of every network's record.
struct NetworkSecrets {
    std::vector<std::string> all;
    vx::AdMobParams adMob;
    vx::ChartboostParams chartboost;
    vx::AppLovinParams appLovin;
    vx::AdColonyParams adColony;
    vx::TapJoyParams tapJoy;
    vx::FlurryParams flurry;
    vx::GoogleAnalyticsParams analytics;
    vx::UnityAdsParams unity;
    vx::AmazonViaAdMobParams amazon;

    NetworkSecrets() {
        auto secret = [this](const char* tag) {
            all.push_back(std::string("ZQX") + tag + "7731SECRET");
            return all.back();
        };
        adMob.bannerUnitId = secret("ADMOBBANNER");
        adMob.interstitialUnitId = secret("ADMOBINTER");
        chartboost.first = secret("CHARTBOOSTA");
        chartboost.second = secret("CHARTBOOSTB");
        appLovin.key = secret("APPLOVIN");
        adColony.first = secret("ADCOLONYA");
        adColony.second = secret("ADCOLONYB");
        tapJoy.first = secret("TAPJOYA");
        tapJoy.second = secret("TAPJOYB");
        flurry.apiKey = secret("FLURRY");
        analytics.trackingId = secret("ANALYTICS");
        unity.gameId = secret("UNITY");
        amazon.appKey = secret("AMAZON");
    }

    void initEveryNetwork() const {
        auto ads = vx::Ads::shared();
        ads->initNetwork(vx::AdMob, &adMob);
        ads->initNetwork(vx::Chartboost, &chartboost);
        ads->initNetwork(vx::AppLovin, &appLovin);
        ads->initNetwork(vx::AdColony, &adColony);
        ads->initNetwork(vx::TapJoy, &tapJoy);
        ads->initNetwork(vx::Flurry, &flurry);
        ads->initNetwork(vx::GoogleAnalytics, &analytics);
        ads->initNetwork(vx::UnityAds, &unity);
        ads->initNetwork(vx::AmazonViaAdMob, &amazon);
    }

    // Every text in which a secret (or a recognisable part of one) shows.
    std::vector<std::string> leaks(const std::vector<std::string>& texts) const {
        std::vector<std::string> out;
        for (const std::string& text : texts) {
            if (text.find("7731SECRET") != std::string::npos || text.find("ZQX") != std::string::npos) {
                out.push_back(text);
            }
        }
        return out;
    }
};

}  // namespace javatest

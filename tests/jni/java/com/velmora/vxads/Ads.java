package com.velmora.vxads;

import toyphone.testing.Recorder;

/** Recording double of the ads class. */
public final class Ads {
    static {
        System.loadLibrary("toyphone");
    }

    public static native void sharedOnWillPresentInterstitial();

    public static native void sharedOnDidDismissInterstitial();

    public static native void sharedOnVideoRewardReceived(int network, int amount);

    public static native void sharedOnPushKeyReceived(String key, String value);

    // The Java side's reports, as the networks would send them.
    public static void fireWillPresentInterstitial() {
        sharedOnWillPresentInterstitial();
    }

    public static void fireDidDismissInterstitial() {
        sharedOnDidDismissInterstitial();
    }

    public static void fireVideoReward(int network, int amount) {
        sharedOnVideoRewardReceived(network, amount);
    }

    public static void firePushKey(String key, String value) {
        sharedOnPushKeyReceived(key, value);
    }

    public static void sharedInitAdMob(String banner, String interstitial, boolean a, boolean b, boolean c) {
        Recorder.record("sharedInitAdMob", banner, interstitial, a, b, c);
    }

    public static void sharedInitChartboost(String a, String b) {
        Recorder.record("sharedInitChartboost", a, b);
    }

    public static void sharedInitAppLovin(String a) {
        Recorder.record("sharedInitAppLovin", a);
    }

    public static void sharedInitAdColony(String a, String b) {
        Recorder.record("sharedInitAdColony", a, b);
    }

    public static void sharedInitTapJoy(String a, String b) {
        Recorder.record("sharedInitTapJoy", a, b);
    }

    public static void sharedInitFlurry(String a) {
        Recorder.record("sharedInitFlurry", a);
    }

    public static void sharedInitGoogleAnalytics(String a) {
        Recorder.record("sharedInitGoogleAnalytics", a);
    }

    public static void sharedInitUnityAds(String a) {
        Recorder.record("sharedInitUnityAds", a);
    }

    public static void sharedInitAmazonViaAdMob(String a, boolean flag) {
        Recorder.record("sharedInitAmazonViaAdMob", a, flag);
    }

    public static void sharedSetMinDelayBetweenEvents(int delay) {
        Recorder.record("sharedSetMinDelayBetweenEvents", delay);
    }

    public static void sharedSetDelayBetweenAdRequestsAfterFail(int delay) {
        Recorder.record("sharedSetDelayBetweenAdRequestsAfterFail", delay);
    }

    public static void sharedShowBanner(int network) {
        Recorder.record("sharedShowBanner", network);
    }

    public static void sharedHideBanner(int network) {
        Recorder.record("sharedHideBanner", network);
    }

    public static float sharedGetBannerHeight(int network) {
        Recorder.record("sharedGetBannerHeight", network);
        return Recorder.floatResult;
    }

    public static void sharedAddNetworkToEvent(int network, String event) {
        Recorder.record("sharedAddNetworkToEvent", network, event);
    }

    public static void sharedOnEvent(String event, int flag) {
        Recorder.record("sharedOnEvent", event, flag);
    }

    public static void sharedShowRewardedVideo(int network) {
        Recorder.record("sharedShowRewardedVideo", network);
    }

    public static boolean sharedIsRewardedVideoAvailable(int network) {
        Recorder.record("sharedIsRewardedVideoAvailable", network);
        return Recorder.boolResult;
    }

    public static void sharedLogFlurry(String text) {
        Recorder.record("sharedLogFlurry", text);
    }

    public static void sharedListenForPushKey(String key) {
        Recorder.record("sharedListenForPushKey", key);
    }

    public static String sharedGetAdvertisingID() {
        Recorder.record("sharedGetAdvertisingID");
        return Recorder.stringResult;
    }
}

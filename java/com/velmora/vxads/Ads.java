package com.velmora.vxads;

/**
 * Advertising, analytics and push messages on a desktop: no network is
 * contacted and nothing is shown. Keys and identifiers handed in are never
 * printed or kept. Reports would come back through the native methods on the
 * engine's thread; a desktop has no ads or push service to report.
 */
public final class Ads {
    static {
        try {
            System.loadLibrary("toyphone");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Ads: native library not loaded: " + e.getMessage());
        }
    }

    private Ads() {}

    public static native void sharedOnWillPresentInterstitial();

    public static native void sharedOnDidDismissInterstitial();

    public static native void sharedOnVideoRewardReceived(int network, int amount);

    public static native void sharedOnPushKeyReceived(String key, String value);

    private static void skipped(String network) {
        System.err.println("Ads: " + network + " not started on the desktop");
    }

    public static void sharedInitAdMob(String bannerId, String interstitialId, boolean a, boolean b, boolean c) {
        skipped("AdMob");
    }

    public static void sharedInitChartboost(String first, String second) {
        skipped("Chartboost");
    }

    public static void sharedInitAppLovin(String key) {
        skipped("AppLovin");
    }

    public static void sharedInitAdColony(String first, String second) {
        skipped("AdColony");
    }

    public static void sharedInitTapJoy(String first, String second) {
        skipped("TapJoy");
    }

    public static void sharedInitFlurry(String apiKey) {
        skipped("Flurry");
    }

    public static void sharedInitGoogleAnalytics(String trackingId) {
        skipped("Google Analytics");
    }

    public static void sharedInitUnityAds(String gameId) {
        skipped("Unity Ads");
    }

    public static void sharedInitAmazonViaAdMob(String appKey, boolean flag) {
        skipped("Amazon ads");
    }

    public static void sharedSetMinDelayBetweenEvents(int delay) {}

    public static void sharedSetDelayBetweenAdRequestsAfterFail(int delay) {}

    public static void sharedShowBanner(int network) {}

    public static void sharedHideBanner(int network) {}

    public static float sharedGetBannerHeight(int network) {
        return 0f;
    }

    public static void sharedAddNetworkToEvent(int network, String eventName) {}

    public static void sharedOnEvent(String eventName, int flag) {}

    public static void sharedShowRewardedVideo(int network) {}

    public static boolean sharedIsRewardedVideoAvailable(int network) {
        return false;
    }

    public static void sharedLogFlurry(String text) {}

    public static void sharedListenForPushKey(String key) {}

    /** A desktop has no advertising identifier. */
    public static String sharedGetAdvertisingID() {
        return "";
    }
}

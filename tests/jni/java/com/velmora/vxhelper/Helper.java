package com.velmora.vxhelper;

import toyphone.testing.Recorder;

/** Recording double of the helper class: each method as the native side must find it. */
public final class Helper {
    static {
        System.loadLibrary("toyphone");
    }

    public static native void sharedOnDialogBoxCallback(int button);

    public static native void sharedSetLastLocalNotificationText(String text);

    // The Java side's way back, as a phone would use it.
    public static void pressDialogButton(int button) {
        sharedOnDialogBoxCallback(button);
    }

    public static void reportNotificationText(String text) {
        sharedSetLastLocalNotificationText(text);
    }

    public static boolean sharedCanSendEmail() {
        Recorder.record("sharedCanSendEmail");
        return Recorder.boolResult;
    }

    public static void sharedPresentEmailComposer(String recipient, String[] extra, String subject, String body) {
        Recorder.record("sharedPresentEmailComposer", recipient, extra, subject, body);
    }

    public static void sharedOpenUrl(String url) {
        Recorder.record("sharedOpenUrl", url);
    }

    public static boolean sharedIsDeviceTablet() {
        Recorder.record("sharedIsDeviceTablet");
        return Recorder.boolResult;
    }

    public static boolean sharedHasNetworkConnection() {
        Recorder.record("sharedHasNetworkConnection");
        return Recorder.boolResult;
    }

    public static void sharedCopyToClipboard(String text) {
        Recorder.record("sharedCopyToClipboard", text);
    }

    public static void sharedScheduleDailyNotificationWithText(String a, String b, int x, int y) {
        Recorder.record("sharedScheduleDailyNotificationWithText", a, b, x, y);
    }

    public static void sharedUnscheduleDailyNotification() {
        Recorder.record("sharedUnscheduleDailyNotification");
    }

    public static void sharedNativeShareText(String text) {
        Recorder.record("sharedNativeShareText", text);
    }

    public static boolean sharedIsWhatsAppInstalled() {
        Recorder.record("sharedIsWhatsAppInstalled");
        return Recorder.boolResult;
    }

    public static void sharedNativeShareWhatsApp(String text) {
        Recorder.record("sharedNativeShareWhatsApp", text);
    }

    public static void sharedShowDialogBox(String a, String b, String c, String d, String e) {
        Recorder.record("sharedShowDialogBox", a, b, c, d, e);
    }
}

package com.orvin.vudivividu.tootleberry;

import toyphone.testing.Recorder;

/** Recording double of the app's activity. */
public final class AppActivity {
    public static void shareFacebook(String text, String link) {
        Recorder.record("shareFacebook", text, link);
    }

    public static void shareTwitter(String text, String link) {
        Recorder.record("shareTwitter", text, link);
    }

    public static void shareGP(String text, String link) {
        Recorder.record("shareGP", text, link);
    }
}

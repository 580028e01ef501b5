package com.orvin.vudivividu.tootleberry;

import com.velmora.vxhelper.DesktopOpener;

/** The app's activity on a desktop: its share methods open the networks' share pages. */
public final class AppActivity {
    private AppActivity() {}

    public static void shareFacebook(String text, String link) {
        DesktopOpener.open("https://www.facebook.com/sharer/sharer.php?u=" + DesktopOpener.encode(link, "")
                + "&quote=" + DesktopOpener.encode(text, ""), "AppActivity");
    }

    public static void shareTwitter(String text, String link) {
        DesktopOpener.open("https://twitter.com/intent/tweet?text=" + DesktopOpener.encode(text, "")
                + "&url=" + DesktopOpener.encode(link, ""), "AppActivity");
    }

    /** The network closed; there is no share page left to open. */
    public static void shareGP(String text, String link) {
        System.err.println("AppActivity: Google+ has closed; nothing shared");
    }
}

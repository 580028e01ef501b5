package com.velmora.vxhelper;

import java.net.NetworkInterface;
import java.net.SocketException;
import java.util.Collections;

/**
 * The phone services the native game asks for, on a desktop: addresses go to
 * the desktop's opener, share sheets and dialogs are printed as a phone would
 * show them. Called from native code on the engine's thread; the two native
 * methods report back on that same thread.
 */
public final class Helper {
    static {
        try {
            System.loadLibrary("toyphone");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Helper: native library not loaded: " + e.getMessage());
        }
    }

    private static String clipboard = "";
    private static String dailyNotification = null;

    private Helper() {}

    public static native void sharedOnDialogBoxCallback(int button);

    public static native void sharedSetLastLocalNotificationText(String text);

    public static boolean sharedCanSendEmail() {
        return DesktopOpener.opener() != null;
    }

    public static void sharedPresentEmailComposer(String recipient, String[] extraRecipients, String subject,
            String body) {
        DesktopOpener.open(mailtoAddress(recipient, extraRecipients, subject, body), "Helper");
    }

    /** A mailto address (RFC 6068) with the extra recipients as copies. */
    public static String mailtoAddress(String recipient, String[] extraRecipients, String subject, String body) {
        StringBuilder out = new StringBuilder("mailto:").append(DesktopOpener.encode(recipient, "@+"));
        String separator = "?";
        if (extraRecipients.length > 0) {
            StringBuilder copies = new StringBuilder();
            for (String address : extraRecipients) {
                if (copies.length() > 0) copies.append(',');
                copies.append(DesktopOpener.encode(address, "@+"));
            }
            out.append(separator).append("cc=").append(copies);
            separator = "&";
        }
        out.append(separator).append("subject=").append(DesktopOpener.encode(subject, ""));
        out.append("&body=").append(DesktopOpener.encode(body, ""));
        return out.toString();
    }

    public static void sharedOpenUrl(String url) {
        DesktopOpener.open(url, "Helper");
    }

    public static boolean sharedIsDeviceTablet() {
        return false;
    }

    public static boolean sharedHasNetworkConnection() {
        try {
            for (NetworkInterface nic : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (nic.isUp() && !nic.isLoopback()) return true;
            }
        } catch (SocketException e) {
            System.err.println("Helper: cannot list network interfaces: " + e.getMessage());
        }
        return false;
    }

    public static void sharedCopyToClipboard(String text) {
        clipboard = text;
        System.err.println("Helper: copied " + text.length() + " characters to the clipboard");
    }

    public static String clipboardText() {
        return clipboard;
    }

    /** title and text of a notification shown every day at hour:minute. */
    public static void sharedScheduleDailyNotificationWithText(String title, String text, int hour, int minute) {
        dailyNotification = text;
        System.err.printf("Helper: daily notification at %02d:%02d: %s - %s%n", hour, minute, title, text);
        // A desktop has no notification centre to open the app from; the
        // scheduled text is at once the last notification's text.
        sharedSetLastLocalNotificationText(text);
    }

    public static void sharedUnscheduleDailyNotification() {
        if (dailyNotification != null) System.err.println("Helper: daily notification cancelled");
        dailyNotification = null;
    }

    public static void sharedNativeShareText(String text) {
        System.err.println("Share: " + text);
    }

    public static boolean sharedIsWhatsAppInstalled() {
        return false;
    }

    public static void sharedNativeShareWhatsApp(String text) {
        System.err.println("Share (WhatsApp): " + text);
    }

    /**
     * title, message and up to three button labels ("" for none). The desktop
     * prints the dialog and presses its first button.
     */
    public static void sharedShowDialogBox(String title, String message, String first, String second,
            String third) {
        StringBuilder buttons = new StringBuilder();
        for (String label : new String[] {first, second, third}) {
            if (!label.isEmpty()) buttons.append(" [").append(label).append(']');
        }
        System.err.println("Dialog: " + title + ": " + message + buttons);
        sharedOnDialogBoxCallback(0);
    }
}

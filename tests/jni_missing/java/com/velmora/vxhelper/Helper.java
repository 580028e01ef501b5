package com.velmora.vxhelper;

/** An older helper class: present, but without any method the native side calls. */
public final class Helper {
    public static boolean sharedCanSendEmail(int unusedOverload) {
        return true;
    }

    public static String sharedOpenUrl() {
        return "wrong signature";
    }
}

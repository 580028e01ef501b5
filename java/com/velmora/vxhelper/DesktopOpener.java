package com.velmora.vxhelper;

import java.io.File;
import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.util.Locale;
import java.util.Set;

/**
 * Hands web and mail addresses to the desktop's opener (xdg-open), the way a
 * phone hands them to its browser or mail app. Only http, https and mailto
 * addresses leave the app; anything else could start arbitrary programs.
 * Addresses themselves are never printed: they come from the build settings.
 */
public final class DesktopOpener {
    private static final Set<String> ALLOWED_SCHEMES = Set.of("http", "https", "mailto");

    private DesktopOpener() {}

    /** The opener program, or null when the desktop has none. */
    public static String opener() {
        String configured = System.getProperty("toyphone.opener");
        if (configured != null && !configured.isEmpty()) {
            return new File(configured).canExecute() ? configured : null;
        }
        String path = System.getenv("PATH");
        if (path == null) return null;
        for (String dir : path.split(File.pathSeparator)) {
            File candidate = new File(dir, "xdg-open");
            if (!dir.isEmpty() && candidate.canExecute()) return candidate.getPath();
        }
        return null;
    }

    /** True when the address was handed to the opener. */
    public static boolean open(String address, String who) {
        String scheme = schemeOf(address);
        if (scheme == null || !ALLOWED_SCHEMES.contains(scheme)) {
            System.err.println(who + ": refused to open an address with scheme '"
                    + (scheme == null ? "" : scheme) + "'");
            return false;
        }
        String program = opener();
        if (program == null) {
            System.err.println(who + ": no desktop opener (xdg-open) to open a " + scheme + " address");
            return false;
        }
        try {
            // An argument vector, never a shell line: the address cannot become a command.
            new ProcessBuilder(program, address)
                    .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                    .redirectError(ProcessBuilder.Redirect.DISCARD)
                    .start();
            return true;
        } catch (IOException e) {
            System.err.println(who + ": the desktop opener failed: " + e.getMessage());
            return false;
        }
    }

    /** Lower-case scheme of a well-formed absolute address, else null. */
    static String schemeOf(String address) {
        if (address == null) return null;
        try {
            URI uri = new URI(address.trim());
            if (!uri.isAbsolute() || !address.equals(address.trim())) return null;
            return uri.getScheme().toLowerCase(Locale.ROOT);
        } catch (URISyntaxException e) {
            return null;
        }
    }

    /** Percent-encodes UTF-8 bytes of everything but unreserved characters (RFC 3986). */
    public static String encode(String text, String alsoKeep) {
        StringBuilder out = new StringBuilder();
        for (byte b : text.getBytes(StandardCharsets.UTF_8)) {
            int c = b & 0xff;
            boolean keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '-' || c == '.' || c == '_' || c == '~' || alsoKeep.indexOf(c) >= 0;
            if (keep) {
                out.append((char) c);
            } else {
                out.append('%').append(Character.toUpperCase(Character.forDigit(c >> 4, 16)))
                        .append(Character.toUpperCase(Character.forDigit(c & 15, 16)));
            }
        }
        return out.toString();
    }
}

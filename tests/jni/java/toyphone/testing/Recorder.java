package toyphone.testing;

import java.util.ArrayList;
import java.util.List;

/** What the recording doubles were called with, and what they answer. */
public final class Recorder {
    private static final List<String[]> calls = new ArrayList<>();

    public static boolean boolResult = false;
    public static float floatResult = 0f;
    public static String stringResult = null;

    private Recorder() {}

    /** Arguments are kept as text: strings as they are, arrays as [a,b], null as <null>. */
    public static synchronized void record(String method, Object... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        for (int i = 0; i < args.length; ++i) call[i + 1] = describe(args[i]);
        calls.add(call);
    }

    private static String describe(Object value) {
        if (value == null) return "<null>";
        if (value instanceof String[]) return "[" + String.join(",", (String[]) value) + "]";
        return String.valueOf(value);
    }

    public static synchronized String[][] take() {
        String[][] out = calls.toArray(new String[0][]);
        calls.clear();
        return out;
    }

    public static synchronized void answer(boolean b, float f, String s) {
        boolResult = b;
        floatResult = f;
        stringResult = s;
    }
}

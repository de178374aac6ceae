package com.brightowl.snugglo.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the host's providers were asked, in order, and whether the native side let go of its strings. */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<String>> received = new ArrayList<>();

    private Recorder() {}

    /** Records one call; {@code texts} are the strings as the native side passed them. */
    static synchronized void add(String call, String... texts) {
        calls.add(call);
        for (String t : texts) received.add(new WeakReference<>(t));
    }

    /** The calls so far, one a line, and forgets them. */
    public static synchronized String take() {
        String s = String.join("\n", calls);
        calls.clear();
        return s;
    }

    /** Watches a string without keeping it alive. */
    public static synchronized void track(String s) {
        received.add(new WeakReference<>(s));
    }

    /**
     * True once every received string has been collected: a string the native side forgot to
     * release stays reachable through its local reference and never is.
     */
    public static boolean receivedStringsCollected() throws InterruptedException {
        for (int i = 0; i < 20; i++) {
            System.gc();
            synchronized (Recorder.class) {
                received.removeIf(r -> r.get() == null);
                if (received.isEmpty()) return true;
            }
            Thread.sleep(5);
        }
        return false;
    }

    public static synchronized void forgetReceived() {
        received.clear();
    }
}

package com.brightowl.snugglo.host;

/**
 * Runs one provider call so that a failing provider cannot break the game: the game never learns
 * whether a host call worked, so an exception is logged and dropped here.
 */
public final class Guard {
    private Guard() {}

    /** True when {@code body} finished without throwing. */
    public static boolean run(String what, Runnable body) {
        try {
            body.run();
            return true;
        } catch (RuntimeException e) {
            System.err.println("snugglo host: " + what + " failed: " + e);
            return false;
        }
    }
}

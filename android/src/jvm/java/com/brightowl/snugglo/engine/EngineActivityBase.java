package com.brightowl.snugglo.engine;

/**
 * Stand-in for the Android activity base when the host classes are built and tested on a desktop
 * JVM, which has no Android classes. The Android build uses android/src/android/java instead.
 */
public abstract class EngineActivityBase {}

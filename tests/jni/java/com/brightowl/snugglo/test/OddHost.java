package com.brightowl.snugglo.test;

/** A host class whose methods have the right names but not the right form. */
public final class OddHost {
    private OddHost() {}

    public static void SendFlurryinfo(String event) {
        throw new IllegalStateException("analytics down: " + event);
    }

    public static double getRandomZerotoOne() {
        return 0.5;
    }

    public static void ShowChartboost(int location) {
        Recorder.add("ShowChartboost(int) " + location);
    }

    public void ShowInterstitial() {
        Recorder.add("instance ShowInterstitial");
    }
}

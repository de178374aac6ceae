package com.brightowl.snugglo.test;

/** A host class with every method in the right form, each of which throws. */
public final class ThrowingHost {
    private ThrowingHost() {}

    private static RuntimeException fail(String what) {
        Recorder.add("threw " + what);
        return new IllegalStateException(what);
    }

    public static void SendFlurryinfo(String event) { throw fail("SendFlurryinfo"); }

    public static void ShowInterstitial() { throw fail("ShowInterstitial"); }

    public static void ShowChartboost(String location) { throw fail("ShowChartboost"); }

    public static void ShowRatingDialogue(String a, String b, String c, String d) { throw fail("ShowRatingDialogue"); }

    public static void addImageToGallery(String path) { throw fail("addImageToGallery"); }

    public static float getRandomZerotoOne() { throw fail("getRandomZerotoOne"); }

    public static void openURL(String url) { throw fail("openURL"); }

    public static void showRewardedVideo() { throw fail("showRewardedVideo"); }

    public static void showInterstitialAd() { throw fail("showInterstitialAd"); }
}

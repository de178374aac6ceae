package com.brightowl.snugglo;

import com.brightowl.snugglo.host.Guard;
import java.util.Random;

/**
 * The host activity. The game's native side calls its static methods (names and signatures are
 * fixed by the game); each hands the call to the provider installed for it, and a call without a
 * provider does nothing. The activity itself (lifecycle, which providers are installed) comes from
 * {@link SnuggloActivityBase}, which only exists in the Android build.
 */
public class SnuggloAndroid extends SnuggloActivityBase {

    /** Analytics events, by name. */
    public interface Analytics {
        void logEvent(String name);
    }

    /** Full-screen interstitials of the main network (leaving the dress-up stage, a won game). */
    public interface FullScreenAds {
        void show();
    }

    /** Interstitials of the more-apps network, at a named location. */
    public interface MoreAppsAds {
        void show(String location);
    }

    /** The rating prompt; its answer is the host's business. */
    public interface RatingPrompt {
        void show(String title, String message, String yes, String later);
    }

    /** Adds the picture file at a path to the photo gallery. */
    public interface Gallery {
        void addImage(String path);
    }

    /** Uniform numbers for the mini-games. */
    public interface RandomSource {
        float next();
    }

    private static volatile Analytics analytics;
    private static volatile FullScreenAds fullScreenAds;
    private static volatile MoreAppsAds moreAppsAds;
    private static volatile RatingPrompt ratingPrompt;
    private static volatile Gallery gallery;
    private static final RandomSource DEFAULT_RANDOM = new RandomSource() {
        private final Random random = new Random();

        @Override
        public float next() {
            synchronized (random) {
                return random.nextFloat();
            }
        }
    };
    private static volatile RandomSource randomSource = DEFAULT_RANDOM;

    public static void setAnalytics(Analytics provider) {
        analytics = provider;
    }

    public static void setFullScreenAds(FullScreenAds provider) {
        fullScreenAds = provider;
    }

    public static void setMoreAppsAds(MoreAppsAds provider) {
        moreAppsAds = provider;
    }

    public static void setRatingPrompt(RatingPrompt provider) {
        ratingPrompt = provider;
    }

    public static void setGallery(Gallery provider) {
        gallery = provider;
    }

    /** null puts the built-in uniform source back. */
    public static void setRandomSource(RandomSource source) {
        randomSource = source != null ? source : DEFAULT_RANDOM;
    }

    // ---- Called from native code ----

    public static void SendFlurryinfo(String event) {
        Analytics a = analytics;
        if (a == null || event == null) return;
        Guard.run("SendFlurryinfo", () -> a.logEvent(event));
    }

    public static void ShowInterstitial() {
        FullScreenAds a = fullScreenAds;
        if (a == null) return;
        Guard.run("ShowInterstitial", a::show);
    }

    public static void ShowChartboost(String location) {
        MoreAppsAds a = moreAppsAds;
        if (a == null || location == null) return;
        Guard.run("ShowChartboost", () -> a.show(location));
    }

    public static void ShowRatingDialogue(String title, String message, String yes, String later) {
        RatingPrompt p = ratingPrompt;
        if (p == null) return;
        Guard.run("ShowRatingDialogue", () -> p.show(title, message, yes, later));
    }

    public static void addImageToGallery(String path) {
        Gallery g = gallery;
        if (g == null || path == null || path.isEmpty()) return;
        Guard.run("addImageToGallery", () -> g.addImage(path));
    }

    /** In [0, 1): the game picks "option floor(r * n)", so 1 and NaN must never reach it. */
    public static float getRandomZerotoOne() {
        float[] r = {0f};
        RandomSource s = randomSource;
        if (!Guard.run("getRandomZerotoOne", () -> r[0] = s.next())) return 0f;
        return toUnit(r[0]);
    }

    static float toUnit(float r) {
        if (!(r > 0f)) return 0f;
        return r < 1f ? r : Math.nextDown(1f);
    }
}

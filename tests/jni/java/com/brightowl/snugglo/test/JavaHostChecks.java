package com.brightowl.snugglo.test;

import com.brightowl.snugglo.SnuggloAndroid;
import com.brightowl.snugglo.ads.AdBridge;
import com.brightowl.snugglo.engine.EngineActivity;
import java.util.ArrayList;
import java.util.List;

/**
 * The host classes' own choices, checked on the JVM without the native side. run() returns the
 * failures, one a line; empty when all hold.
 */
public final class JavaHostChecks {
    private final List<String> failures = new ArrayList<>();

    private JavaHostChecks() {}

    public static String run() {
        JavaHostChecks c = new JavaHostChecks();
        c.linkPolicy();
        c.refusedLinksNeverReachTheOpener();
        c.missingProvidersDoNothing();
        c.randomStaysInUnitRange();
        c.failingProvidersAreContained();
        return String.join("\n", c.failures);
    }

    private void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private void linkPolicy() {
        String[] accepted = {"https://example.com/a?b=1", "HTTP://EXAMPLE.COM", "http://x", "market://details?id=x"};
        String[] refused = {null, "", "file:///etc/passwd", "javascript:alert(1)", "-flag", "https://",
            "https:///x", "intent://x#Intent;end", "content://x", "https://a b", "https://a\nb", " https://a",
            "ftp://example.com", "market:details"};
        for (String u : accepted) check(EngineActivity.isOpenableLink(u), "link should be accepted: " + u);
        for (String u : refused) check(!EngineActivity.isOpenableLink(u), "link should be refused: " + u);
    }

    private void refusedLinksNeverReachTheOpener() {
        List<String> opened = new ArrayList<>();
        EngineActivity.setLinkOpener(opened::add);
        EngineActivity.openURL("javascript:alert(1)");
        EngineActivity.openURL("file:///sdcard/snugglo.png");
        EngineActivity.openURL("https://example.com/");
        EngineActivity.setLinkOpener(null);
        check(opened.equals(List.of("https://example.com/")), "opener was given " + opened);
    }

    private void missingProvidersDoNothing() {
        TestProviders.uninstall();
        try {
            SnuggloAndroid.SendFlurryinfo("MainMenuScreen");
            SnuggloAndroid.ShowInterstitial();
            SnuggloAndroid.ShowChartboost("InGameMoreApps");
            SnuggloAndroid.ShowRatingDialogue("t", "m", "y", "l");
            SnuggloAndroid.addImageToGallery("/sdcard/snugglo.png");
            EngineActivity.openURL("https://example.com/");
            AdBridge.showInterstitialAd();
            for (int i = 0; i < 1000; i++) {
                float r = SnuggloAndroid.getRandomZerotoOne();
                if (!(r >= 0f && r < 1f)) {
                    check(false, "built-in random source gave " + r);
                    break;
                }
            }
        } catch (RuntimeException e) {
            check(false, "a call without provider threw " + e);
        }
    }

    private void randomStaysInUnitRange() {
        float[][] cases = {{0.5f, 0.5f}, {0f, 0f}, {-3f, 0f}, {Float.NaN, 0f}, {1f, Math.nextDown(1f)},
            {7f, Math.nextDown(1f)}, {Float.POSITIVE_INFINITY, Math.nextDown(1f)}};
        for (float[] c : cases) {
            SnuggloAndroid.setRandomSource(() -> c[0]);
            float r = SnuggloAndroid.getRandomZerotoOne();
            check(Float.compare(r, c[1]) == 0, "source " + c[0] + " gave " + r + ", expected " + c[1]);
        }
        SnuggloAndroid.setRandomSource(() -> {
            throw new IllegalStateException("no entropy");
        });
        check(SnuggloAndroid.getRandomZerotoOne() == 0f, "a failing random source should give 0");
        SnuggloAndroid.setRandomSource(null);
    }

    private void failingProvidersAreContained() {
        RuntimeException boom = new IllegalStateException("boom");
        SnuggloAndroid.setAnalytics(n -> { throw boom; });
        SnuggloAndroid.setFullScreenAds(() -> { throw boom; });
        SnuggloAndroid.setMoreAppsAds(l -> { throw boom; });
        SnuggloAndroid.setRatingPrompt((a, b, c, d) -> { throw boom; });
        SnuggloAndroid.setGallery(p -> { throw boom; });
        EngineActivity.setLinkOpener(u -> { throw boom; });
        try {
            SnuggloAndroid.SendFlurryinfo("MainMenuScreen");
            SnuggloAndroid.ShowInterstitial();
            SnuggloAndroid.ShowChartboost("StoryDlgScene");
            SnuggloAndroid.ShowRatingDialogue("t", "m", "y", "l");
            SnuggloAndroid.addImageToGallery("/sdcard/snugglo.png");
            EngineActivity.openURL("https://example.com/");
        } catch (RuntimeException e) {
            check(false, "a failing provider's exception escaped: " + e);
        }
        TestProviders.uninstall();
    }
}

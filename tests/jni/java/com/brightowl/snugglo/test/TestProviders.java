package com.brightowl.snugglo.test;

import com.brightowl.snugglo.SnuggloAndroid;
import com.brightowl.snugglo.ads.AdBridge;
import com.brightowl.snugglo.engine.EngineActivity;
import java.util.ArrayDeque;

/** Recording providers behind the real host classes, and ways to send advert reports from another thread. */
public final class TestProviders {
    private static volatile float randomValue = 0.25f;
    private static volatile String videoMode = "hold";
    private static final ArrayDeque<AdBridge.VideoRequest> held = new ArrayDeque<>();

    private TestProviders() {}

    public static void install() {
        SnuggloAndroid.setAnalytics(name -> Recorder.add("analytics " + name, name));
        SnuggloAndroid.setFullScreenAds(() -> Recorder.add("fullScreenAd"));
        SnuggloAndroid.setMoreAppsAds(location -> Recorder.add("moreAppsAd " + location, location));
        SnuggloAndroid.setRatingPrompt((title, message, yes, later) ->
                Recorder.add("rating " + title + "|" + message + "|" + yes + "|" + later, title, message, yes, later));
        SnuggloAndroid.setGallery(path -> Recorder.add("gallery " + path, path));
        SnuggloAndroid.setRandomSource(() -> {
            Recorder.add("random");
            return randomValue;
        });
        EngineActivity.setLinkOpener(url -> Recorder.add("link " + url, url));
        AdBridge.setProvider(new AdBridge.Provider() {
            @Override
            public void showRewardedVideo(AdBridge.VideoRequest request) {
                Recorder.add("rewardedVideo");
                switch (videoMode) {
                    case "watchTwice":
                        request.watchedToEnd();
                        request.watchedToEnd();
                        break;
                    case "throw":
                        throw new IllegalStateException("network down");
                    default:
                        synchronized (held) {
                            held.add(request);
                        }
                }
            }

            @Override
            public void showInterstitialAd() {
                Recorder.add("interstitialAd");
            }
        });
        videoMode = "hold";
        synchronized (held) {
            held.clear();
        }
    }

    public static void uninstall() {
        SnuggloAndroid.setAnalytics(null);
        SnuggloAndroid.setFullScreenAds(null);
        SnuggloAndroid.setMoreAppsAds(null);
        SnuggloAndroid.setRatingPrompt(null);
        SnuggloAndroid.setGallery(null);
        SnuggloAndroid.setRandomSource(null);
        EngineActivity.setLinkOpener(null);
        AdBridge.setProvider(null);
    }

    public static void setRandom(float value) {
        randomValue = value;
    }

    /** "hold" (the test ends the request), "watchTwice" or "throw". */
    public static void setVideoMode(String mode) {
        videoMode = mode;
    }

    public static int heldVideos() {
        synchronized (held) {
            return held.size();
        }
    }

    /** Ends the oldest held request from another thread: "watched", "closed" or "failed" with code. */
    public static boolean endVideoFromOtherThread(String how, int code) throws InterruptedException {
        AdBridge.VideoRequest r;
        synchronized (held) {
            r = held.poll();
        }
        if (r == null) return false;
        boolean[] first = {false};
        onOtherThread(() -> {
            switch (how) {
                case "watched": first[0] = r.watchedToEnd(); break;
                case "closed": first[0] = r.closed(); break;
                default: first[0] = r.failed(code); break;
            }
        });
        return first[0];
    }

    public static void adLoadedFromOtherThread(String text) throws InterruptedException {
        onOtherThread(() -> AdBridge.adLoaded(text));
    }

    public static void adFailedFromOtherThread(int code) throws InterruptedException {
        onOtherThread(() -> AdBridge.adFailedToLoad(code));
    }

    private static void onOtherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "advert-network");
        t.start();
        t.join();
    }
}

package com.brightowl.snugglo.ads;

import com.brightowl.snugglo.host.Guard;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The advert bridge. The game calls {@link #showRewardedVideo} and {@link #showInterstitialAd}; the
 * installed provider reports back through the request it was given and through {@link #adLoaded} /
 * {@link #adFailedToLoad}. Reports may come from any thread: the native side queues them for the
 * game's main loop.
 */
public final class AdBridge {
    /** Failure codes of our own, next to the provider's. */
    public static final int NO_PROVIDER = -1;
    public static final int PROVIDER_ERROR = -2;

    /** An advert network behind the bridge. */
    public interface Provider {
        /** Shows a rewarded video and ends {@code request} once, however the video ends. */
        void showRewardedVideo(VideoRequest request);

        void showInterstitialAd();
    }

    /**
     * One rewarded-video request. Only its first outcome counts, so a network that reports a
     * finished video twice still pays the player one reward.
     */
    public static final class VideoRequest {
        private final AtomicBoolean ended = new AtomicBoolean();

        VideoRequest() {}

        /** Watched to the end: the game gives the reward. */
        public boolean watchedToEnd() {
            if (!ended.compareAndSet(false, true)) return false;
            deliver(AdBridge::nativeDidWatchedFullVideo);
            return true;
        }

        /** Closed before the end: no reward and nothing is reported. */
        public boolean closed() {
            return ended.compareAndSet(false, true);
        }

        /** Could not be loaded or shown. */
        public boolean failed(int code) {
            if (!ended.compareAndSet(false, true)) return false;
            deliver(() -> nativeDidFailToLoadAdWithError(code));
            return true;
        }

        public boolean hasEnded() {
            return ended.get();
        }
    }

    private static volatile Provider provider;

    private AdBridge() {}

    public static void setProvider(Provider p) {
        provider = p;
    }

    // ---- Called from native code ----

    public static void showRewardedVideo() {
        VideoRequest request = new VideoRequest();
        Provider p = provider;
        if (p == null) {
            request.failed(NO_PROVIDER);
            return;
        }
        if (!Guard.run("showRewardedVideo", () -> p.showRewardedVideo(request))) request.failed(PROVIDER_ERROR);
    }

    public static void showInterstitialAd() {
        Provider p = provider;
        if (p == null) return;
        Guard.run("showInterstitialAd", p::showInterstitialAd);
    }

    // ---- Reports of the provider ----

    public static void adLoaded(String text) {
        deliver(() -> nativeDidLoadAd(text != null ? text : ""));
    }

    public static void adFailedToLoad(int code) {
        deliver(() -> nativeDidFailToLoadAdWithError(code));
    }

    private static void deliver(Runnable call) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError e) {
            // The game's library is not loaded (yet): there is nobody to tell.
            System.err.println("snugglo host: advert call-back dropped: " + e.getMessage());
        }
    }

    private static native void nativeDidLoadAd(String text);

    private static native void nativeDidFailToLoadAdWithError(int code);

    private static native void nativeDidWatchedFullVideo();
}

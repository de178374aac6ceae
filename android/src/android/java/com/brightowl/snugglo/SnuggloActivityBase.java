package com.brightowl.snugglo;

import android.os.Bundle;
import com.brightowl.snugglo.ads.AdBridge;
import com.brightowl.snugglo.platform.DialogRatingPrompt;
import com.brightowl.snugglo.platform.LogcatAnalytics;
import com.brightowl.snugglo.platform.MediaStoreGallery;

/**
 * Android only: installs the host's providers while the activity lives. Advert networks plug in
 * through {@link SnuggloAndroid#setFullScreenAds}, {@link SnuggloAndroid#setMoreAppsAds} and
 * {@link AdBridge#setProvider}; until one is added those calls do nothing (rewarded videos report
 * {@link AdBridge#NO_PROVIDER}).
 */
public abstract class SnuggloActivityBase extends com.brightowl.snugglo.engine.EngineActivity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        SnuggloAndroid.setAnalytics(new LogcatAnalytics());
        SnuggloAndroid.setRatingPrompt(new DialogRatingPrompt(this));
        SnuggloAndroid.setGallery(new MediaStoreGallery(this));
    }

    @Override
    protected void onDestroy() {
        SnuggloAndroid.setAnalytics(null);
        SnuggloAndroid.setRatingPrompt(null);
        SnuggloAndroid.setGallery(null);
        super.onDestroy();
    }
}

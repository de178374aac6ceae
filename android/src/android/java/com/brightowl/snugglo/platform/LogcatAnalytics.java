package com.brightowl.snugglo.platform;

import com.brightowl.snugglo.SnuggloAndroid;

/** Analytics until a service is chosen: each event is one log line. */
public final class LogcatAnalytics implements SnuggloAndroid.Analytics {
    @Override
    public void logEvent(String name) {
        android.util.Log.i("snugglo", "analytics: " + name);
    }
}

package com.brightowl.snugglo.platform;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import com.brightowl.snugglo.engine.EngineActivity;

/** Opens an accepted link with the viewer the system picks, on the UI thread. */
public final class IntentLinkOpener implements EngineActivity.LinkOpener {
    private final Activity activity;

    public IntentLinkOpener(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void open(String url) {
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (ActivityNotFoundException e) {
                android.util.Log.w("snugglo", "no viewer for " + url);
            }
        });
    }
}

package com.brightowl.snugglo.platform;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import com.brightowl.snugglo.SnuggloAndroid;

/** The rating prompt as a plain dialog; "yes" opens the game's store page. */
public final class DialogRatingPrompt implements SnuggloAndroid.RatingPrompt {
    private final Activity activity;

    public DialogRatingPrompt(Activity activity) {
        this.activity = activity;
    }

    @Override
    public void show(String title, String message, String yes, String later) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(title)
                .setMessage(message)
                .setPositiveButton(yes, (d, w) -> {
                    try {
                        activity.startActivity(new Intent(Intent.ACTION_VIEW,
                                Uri.parse("market://details?id=" + activity.getPackageName())));
                    } catch (ActivityNotFoundException e) {
                        android.util.Log.w("snugglo", "no store app");
                    }
                })
                .setNegativeButton(later, null)
                .show());
    }
}

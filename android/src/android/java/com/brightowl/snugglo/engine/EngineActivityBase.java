package com.brightowl.snugglo.engine;

import android.app.Activity;
import android.os.Bundle;
import com.brightowl.snugglo.platform.IntentLinkOpener;

/**
 * Android only: the activity part of the engine's activity. Loads the game's library (whose
 * JNI_OnLoad binds the advert call-backs and installs the JNI host) and installs the link opener.
 * The drawing surface and the frame loop belong to the engine's renderer, which is added here.
 */
public abstract class EngineActivityBase extends Activity {
    static {
        System.loadLibrary("snugglo");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        EngineActivity.setLinkOpener(new IntentLinkOpener(this));
    }

    @Override
    protected void onDestroy() {
        EngineActivity.setLinkOpener(null);
        super.onDestroy();
    }
}

package com.brightowl.snugglo.platform;

import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.net.Uri;
import android.provider.MediaStore;
import com.brightowl.snugglo.SnuggloAndroid;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** Copies the picture into the shared photo collection, off the game's thread. */
public final class MediaStoreGallery implements SnuggloAndroid.Gallery {
    private final Context context;

    public MediaStoreGallery(Context context) {
        this.context = context.getApplicationContext();
    }

    @Override
    public void addImage(String path) {
        new Thread(() -> copy(path), "snugglo-gallery").start();
    }

    private void copy(String path) {
        ContentResolver resolver = context.getContentResolver();
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, "snugglo-" + System.currentTimeMillis() + ".png");
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        Uri item = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (item == null) return;
        try (InputStream in = new FileInputStream(path); OutputStream out = resolver.openOutputStream(item)) {
            if (out == null) throw new IOException("no output stream");
            byte[] buf = new byte[64 * 1024];
            for (int n; (n = in.read(buf)) > 0; ) out.write(buf, 0, n);
        } catch (IOException e) {
            resolver.delete(item, null, null);
            android.util.Log.w("snugglo", "could not add " + path + " to the gallery: " + e);
        }
    }
}

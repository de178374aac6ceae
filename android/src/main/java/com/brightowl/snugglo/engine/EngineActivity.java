package com.brightowl.snugglo.engine;

import com.brightowl.snugglo.host.Guard;

/**
 * The engine's activity. Its static {@link #openURL} is what the game's native side calls to open a
 * link; the Android part ({@link EngineActivityBase}) installs the opener that starts the viewer.
 */
public class EngineActivity extends EngineActivityBase {

    /** Shows a link to the player (a browser or the store app). */
    public interface LinkOpener {
        void open(String url);
    }

    private static volatile LinkOpener linkOpener;

    public static void setLinkOpener(LinkOpener opener) {
        linkOpener = opener;
    }

    /** Called from native code. Links other than web and store links are refused. */
    public static void openURL(String url) {
        if (!isOpenableLink(url)) {
            System.err.println("snugglo host: openURL refused: " + url);
            return;
        }
        LinkOpener o = linkOpener;
        if (o == null) return;
        Guard.run("openURL", () -> o.open(url));
    }

    /**
     * http and https links with a host, and store links ("market://..."). Anything else (file:,
     * content:, intent:, javascript:, ...) could make the viewer open local data or start other
     * components, which a store link never needs.
     */
    public static boolean isOpenableLink(String url) {
        if (url == null) return false;
        for (int i = 0; i < url.length(); i++) {
            char c = url.charAt(i);
            if (c <= ' ' || c == 0x7f) return false;
        }
        String lower = url.toLowerCase(java.util.Locale.ROOT);
        String rest;
        if (lower.startsWith("https://")) {
            rest = url.substring(8);
        } else if (lower.startsWith("http://")) {
            rest = url.substring(7);
        } else if (lower.startsWith("market://")) {
            rest = url.substring(9);
        } else {
            return false;
        }
        return !rest.isEmpty() && rest.charAt(0) != '/';
    }
}

#pragma once
// The browser backend: runs an Application on a web page's canvas (see page/ and snugglo-lib.js).
//
// runInBrowser(app, options) installs the CPU compositor as the director's renderer and the Web Audio
// engine, starts the game, and returns at once: from then on the browser's requestAnimationFrame
// drives the frames. Each animation frame runs the director in the same fixed 1/60 s steps as the
// desktop (at most `maxCatchUpSteps` when late; a longer stall is dropped, never raced through), then
// sends only the rows that changed to the canvas.
//
// Input, all in the page's script: pointer events (mouse, pen and every finger of a touch screen) are
// touches, each pointer its own finger, in design points however the canvas is scaled; Escape is the
// back key; devicemotion samples are the accelerometer where the browser gives them; the page being
// hidden is the background (held fingers are cancelled), shown again the foreground.
//
// Saved settings live in the browser's localStorage, one item holding the whole store file: the store
// writes its file atomically in the page's memory file system, and each finished file is handed to
// localStorage in one setItem, so a save is all or nothing; the page puts it back before the game starts.
#include <functional>

namespace engine {

class Application;

struct WebOptions {
  int maxCatchUpSteps = 4;
  // Host-side work run after every frame step (the web host's pending call-backs).
  std::function<void(float dt)> everyFrame;
};

// 0 when the game started; 2 when the launch call failed (the page then shows the message).
int runInBrowser(Application& app, WebOptions options = {});

// Where the page keeps the settings folder in its memory file system.
inline constexpr const char* kWebDataDir = "/data";

}  // namespace engine

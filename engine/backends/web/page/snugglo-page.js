// The page around the game: the canvas and its scaling, input, sound, saved settings, the host's
// overlays, and a clear message when something fails to load. The C++ side calls in through
// snugglo-lib.js; the page calls the game through the exported snugglo_web_* functions.
"use strict";

var SnuggloPage = (function () {
  var SETTINGS_KEY = "snugglo.settings";
  var SETTINGS_FILE = "/data/settings.txt";
  var params = new URLSearchParams(location.search);
  // ?test: the frames are stepped by the caller (snugglo.step), not by the clock, so runs repeat.
  var testMode = params.has("test");
  var M = null;           // the emscripten module
  var canvas = document.getElementById("game");
  var view = canvas.getContext("2d");
  var frame = document.createElement("canvas");  // the framebuffer at its own size
  var frameCtx = null, image = null, words = null;
  var dirty = false, failed = false, started = false;

  function message(text, isError) {
    var m = document.getElementById("message");
    m.textContent = text;
    m.className = isError ? "error" : "";
    m.style.display = text ? "flex" : "none";
  }

  // What the loader says, in words for the person at the page; the raw reason stays in the console.
  function explain(text) {
    if (/\.wasm|wasm binary|fetching of the wasm/i.test(text)) return "the game's program (snugglo.wasm) did not load.";
    if (/\.data|data file/i.test(text)) return "the game's pictures and sounds (snugglo.data) did not load.";
    return text;
  }

  function fail(text) {
    if (failed) return;
    console.error("snugglo: " + text);
    text = explain(text);
    failed = true;
    canvas.style.display = "none";
    message("Snugglo could not start: " + text + " Please reload the page, or try another browser.", true);
    window.snugglo.error = text;
  }

  // ---- picture ----------------------------------------------------------------------------------

  // Fits the canvas into the page at 2:3, letterboxed, with a backing store of the screen's real pixels
  // so the picture stays sharp on high-density screens.
  function fit() {
    var scale = Math.min(window.innerWidth / frame.width, window.innerHeight / frame.height);
    var cssW = Math.max(1, Math.floor(frame.width * scale)), cssH = Math.max(1, Math.floor(frame.height * scale));
    var dpr = window.devicePixelRatio || 1;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    dirty = true;
    show();
  }

  function show() {
    if (!dirty || !frameCtx) return;
    dirty = false;
    view.imageSmoothingEnabled = true;
    view.imageSmoothingQuality = "high";
    view.drawImage(frame, 0, 0, canvas.width, canvas.height);
  }

  function present(pixels, stride, y0, y1) {
    // Premultiplied ARGB words, shown over black: the same bytes, reordered to RGBA and opaque.
    var src = M.HEAPU32, w = frame.width;
    for (var y = y0; y < y1; ++y) {
      var s = (pixels >> 2) + y * stride, d = y * w;
      for (var x = 0; x < w; ++x) {
        var p = src[s + x];
        words[d + x] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
      }
    }
    frameCtx.putImageData(image, 0, 0, 0, y0, w, y1 - y0);
    dirty = true;
  }

  // ---- input ------------------------------------------------------------------------------------

  var fingers = new Map();  // pointerId -> finger number (the mouse is 0, touches 1, 2, ...)
  var nextFinger = 1;

  function point(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) / r.width * frame.width, (e.clientY - r.top) / r.height * frame.height];
  }

  function pointer(phase, e) {
    if (!started) return;
    var id = fingers.get(e.pointerId);
    if (phase === 0) {
      if (e.pointerType === "mouse" && e.button !== 0) return;
      if (id !== undefined) return;
      id = e.pointerType === "mouse" ? 0 : nextFinger++;
      fingers.set(e.pointerId, id);
      try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* an old browser: moves stay on the canvas */ }
    } else if (id === undefined) {
      return;
    } else if (phase >= 2) {
      fingers.delete(e.pointerId);
    }
    var p = point(e);
    M._snugglo_web_touch(phase, id, p[0], p[1]);
    window.snugglo.touches++;  // tests wait for it: the browser delivers moves with its next frame
    e.preventDefault();
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (e) { audio.unlock(); motionPermission(); pointer(0, e); });
    canvas.addEventListener("pointermove", function (e) { pointer(1, e); });
    canvas.addEventListener("pointerup", function (e) { pointer(2, e); });
    canvas.addEventListener("pointercancel", function (e) { pointer(3, e); });
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    window.addEventListener("keydown", function (e) {
      audio.unlock();
      if (e.key === "Escape" && !e.repeat && started) {
        M._snugglo_web_back();
        window.snugglo.keys++;
        e.preventDefault();
      }
    });
    window.addEventListener("devicemotion", function (e) {
      var a = e.accelerationIncludingGravity;
      if (!started || !a || a.x === null) return;
      // Metres per second squared to g, as a phone's sensor reports to the game.
      M._snugglo_web_motion(a.x / 9.81, a.y / 9.81, (a.z || 0) / 9.81);
    });
    document.addEventListener("visibilitychange", function () {
      if (started) M._snugglo_web_visibility(document.hidden ? 1 : 0);
      audio.visible(!document.hidden);
    });
    window.addEventListener("pagehide", function () { if (started) M._snugglo_web_visibility(1); });
    window.addEventListener("resize", fit);
  }

  var motionAsked = false;
  function motionPermission() {
    // Some browsers give motion samples only after the player allowed it, asked from a touch.
    if (motionAsked) return;
    motionAsked = true;
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === "function")
      DeviceMotionEvent.requestPermission().catch(function () {});
  }

  // ---- frames -----------------------------------------------------------------------------------

  function tick(t) {
    if (failed) return;
    M._snugglo_web_frame(t);
    show();
    requestAnimationFrame(tick);
  }

  // ---- sound ------------------------------------------------------------------------------------

  var audio = (function () {
    var ctx = null, musicGain = null, effectsGain = null;
    var buffers = new Map();  // path -> Promise<AudioBuffer|null>
    var music = null;         // {path, loop, source, startedAt, offset, paused}
    var effects = new Map();  // id -> {source, path, loop}
    var effectsPaused = false, musicVol = 1, effectsVol = 1, pausedLoops = [];

    function buffer(path) {
      if (!buffers.has(path)) {
        var bytes;
        try { bytes = M.FS.readFile(path); } catch (e) { bytes = null; }
        var p = !bytes ? Promise.resolve(null) :
          ctx.decodeAudioData(bytes.slice().buffer).catch(function () {
            console.warn("audio: cannot decode " + path);
            return null;
          });
        buffers.set(path, p);
      }
      return buffers.get(path);
    }

    function startMusic() {
      var m = music;
      if (!ctx || !m || m.paused || m.source) return;
      buffer(m.path).then(function (b) {
        if (!b || music !== m || m.paused || m.source) return;
        var s = ctx.createBufferSource();
        s.buffer = b;
        s.loop = m.loop;
        s.connect(musicGain);
        var offset = m.offset % b.duration;
        s.start(0, offset);
        m.source = s;
        m.startedAt = ctx.currentTime - offset;
      });
    }

    function stopSource(s) { try { s.stop(); } catch (e) { /* already ended */ } s.disconnect(); }

    return {
      // For tests: whether sound is open and what plays.
      state: function () {
        return {context: ctx ? ctx.state : "none", music: music ? music.path : "", musicPlaying: !!(music && music.source),
                effects: effects.size};
      },
      // Browsers open sound only from a user gesture: the first touch or key.
      unlock: function () {
        if (!ctx) {
          var AC = window.AudioContext || window.webkitAudioContext;
          if (!AC) return;
          ctx = new AC();
          musicGain = ctx.createGain();
          effectsGain = ctx.createGain();
          musicGain.gain.value = musicVol;
          effectsGain.gain.value = effectsVol;
          musicGain.connect(ctx.destination);
          effectsGain.connect(ctx.destination);
        }
        if (ctx.state === "suspended" && !document.hidden) ctx.resume();
        startMusic();
      },
      visible: function (shown) {
        if (!ctx) return;
        if (shown) ctx.resume(); else ctx.suspend();
      },
      music: function (path, loop) {
        this.stopMusic();
        music = {path: path, loop: loop, source: null, startedAt: 0, offset: 0, paused: false};
        startMusic();
      },
      stopMusic: function () {
        if (music && music.source) stopSource(music.source);
        music = null;
      },
      pauseMusic: function (paused) {
        if (!music || music.paused === paused) return;
        if (paused) {
          if (music.source) {
            music.offset = ctx.currentTime - music.startedAt;
            stopSource(music.source);
            music.source = null;
          }
          music.paused = true;
        } else {
          music.paused = false;
          startMusic();
        }
      },
      musicVolume: function (v) { musicVol = v; if (musicGain) musicGain.gain.value = v; },
      effect: function (id, path, loop) {
        // Before the first touch there is no sound; an effect of that moment is not kept for later.
        if (!ctx || effectsPaused) return;
        buffer(path).then(function (b) {
          if (!b) return;
          var s = ctx.createBufferSource();
          s.buffer = b;
          s.loop = loop;
          s.connect(effectsGain);
          s.onended = function () { if (effects.get(id) && effects.get(id).source === s) effects.delete(id); };
          effects.set(id, {source: s, path: path, loop: loop});
          s.start();
        });
      },
      stopEffect: function (id) {
        var e = effects.get(id);
        if (e) { stopSource(e.source); effects.delete(id); }
      },
      effectsVolume: function (v) { effectsVol = v; if (effectsGain) effectsGain.gain.value = v; },
      stopAllEffects: function () {
        effects.forEach(function (e) { stopSource(e.source); });
        effects.clear();
      },
      pauseEffects: function (paused) {
        // Short effects end where they are; looped ones start again on resume.
        if (paused === effectsPaused) return;
        effectsPaused = paused;
        if (paused) {
          pausedLoops = [];
          effects.forEach(function (e, id) {
            stopSource(e.source);
            if (e.loop) pausedLoops.push([id, e.path]);
          });
          effects.clear();
        } else {
          var self = this;
          pausedLoops.forEach(function (l) { self.effect(l[0], l[1], true); });
          pausedLoops = [];
        }
      },
    };
  })();

  // ---- saved settings ---------------------------------------------------------------------------

  // The whole store file is one localStorage item, written in one setItem: all or nothing. Bytes are
  // kept one character each, so any file comes back exactly as it went in.
  function saveSettings(path) {
    var bytes;
    try { bytes = M.FS.readFile(path); } catch (e) { return; }
    var text = "";
    for (var i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    try {
      localStorage.setItem(SETTINGS_KEY, text);
    } catch (e) {
      console.error("settings: the browser refused to store the progress (" + e.name + "); it lasts until the page closes");
    }
  }

  function restoreSettings() {
    M.FS.mkdirTree("/data");
    var text = null;
    try { text = localStorage.getItem(SETTINGS_KEY); } catch (e) {
      console.warn("settings: the browser's storage is not available; progress lasts until the page closes");
    }
    if (text === null) return;
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    M.FS.writeFile(SETTINGS_FILE, bytes);
  }

  // ---- the host's overlays ----------------------------------------------------------------------

  function openLink(url) {
    if (!/^https?:\/\//i.test(url)) return;  // the host has checked already; a page never opens other schemes
    window.open(url, "_blank", "noopener,noreferrer");
  }

  function download(path, name) {
    var bytes;
    try { bytes = M.FS.readFile(path); } catch (e) { console.warn("gallery: no picture at " + path); return; }
    var url = URL.createObjectURL(new Blob([bytes], {type: "image/png"}));
    var a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // The rewarded video's stand-in: a bar that fills in `seconds`; the close button is there at once.
  // Closing pays only when the bar was full.
  function video(seconds) {
    if (document.getElementById("video")) return;
    var o = document.createElement("div");
    o.id = "video";
    o.innerHTML = '<div class="title">Video</div><div class="bar"><div class="fill"></div></div>' +
                  '<button type="button" aria-label="Close">&#x2715;</button>';
    document.body.appendChild(o);
    var fill = o.querySelector(".fill"), begun = performance.now(), done = false;
    var timer = setInterval(function () {
      var f = Math.min(1, (performance.now() - begun) / (seconds * 1000));
      fill.style.width = (f * 100) + "%";
      if (f >= 1) { done = true; clearInterval(timer); o.querySelector(".title").textContent = "Thank you!"; }
    }, 50);
    o.querySelector("button").addEventListener("click", function () {
      clearInterval(timer);
      o.remove();
      M._snugglo_web_video_closed(done ? 1 : 0);
    });
  }

  // ---- start ------------------------------------------------------------------------------------

  function start(module, width, height) {
    M = module;
    frame.width = width;
    frame.height = height;
    frameCtx = frame.getContext("2d");
    image = frameCtx.createImageData(width, height);
    words = new Uint32Array(image.data.buffer);
    fit();
    listen();
  }

  function boot(script) {
    window.snugglo = {ready: false, error: null, touches: 0, keys: 0};
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      fail("this browser does not run WebAssembly.");
      return;
    }
    window.addEventListener("error", function (e) { if (!started) fail(String(e.message || "a file did not load.")); });
    window.addEventListener("unhandledrejection", function (e) { if (!started) fail(String(e.reason || "a file did not load.")); });
    var args = [];
    if (testMode) args.push("--test");
    if (params.has("seed")) args.push("--seed", params.get("seed"));
    window.Module = {
      arguments: args,
      canvas: canvas,
      preRun: [function () { restoreSettings(); }],
      print: function (t) { console.log(t); },
      printErr: function (t) { console.warn(t); },
      onAbort: function (what) { fail("the game stopped (" + what + ")."); },
      setStatus: function (t) { if (!failed && !started) message(t ? "Loading\u2026" : "", false); },
      onRuntimeInitialized: function () {},
      postRun: [function () {
        if (failed) return;
        started = true;
        message("", false);
        window.snugglo.ready = true;
        if (!testMode) requestAnimationFrame(tick);
      }],
    };
    M = window.Module;
    var s = document.createElement("script");
    s.src = script;
    s.onerror = function () { fail("the file " + script + " did not load."); };
    document.body.appendChild(s);
  }

  // Test hooks: step frames by hand (?test), read the framebuffer.
  function testHooks() {
    window.snugglo.step = function (n) { M._snugglo_web_steps(n); show(); };
    window.snugglo.frameDataURL = function () { return frame.toDataURL("image/png"); };
    window.snugglo.audio = function () { return audio.state(); };
    window.snugglo.fingers = function () { return Array.from(fingers.values()); };
    window.snugglo.viewRect = function () { var r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  }

  return {
    boot: function (script) { boot(script); testHooks(); },
    start: start, present: present, fail: fail, saveSettings: saveSettings, openLink: openLink,
    download: download, video: video, audio: audio,
  };
})();

// Plays the web build in Debian's headless Chromium over the DevTools protocol and checks it against the
// native headless game: the same runner scripts give the same frames; a reload keeps the saved stars; a
// touch drag moves a tool; a page whose WebAssembly or data file cannot load says so instead of
// showing a blank canvas.
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR NATIVE_BINARY OUT_DIR
// (scripts/test-web runs it; SNUGGLO_WEB_CONSOLE=1 shows the page's console and exceptions)
import {spawn, spawnSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

const [webArg, nativeBin, outDir] = process.argv.slice(2);
const webDir = path.resolve(webArg || "");
if (!webArg || !nativeBin || !outDir) {
  console.error("usage: browser_test.mjs BUILD_WEB_DIR NATIVE_BINARY OUT_DIR");
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
fs.mkdirSync(outDir, {recursive: true});
let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

// ---- a static server over the build, with paths that break on purpose -----------------------------

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream"};
const server = http.createServer((req, res) => {
  let url = decodeURIComponent(new URL(req.url, "http://x").pathname);
  // /no-wasm/... and /no-data/...: the page as it is, without that one file.
  const broken = url.match(/^\/(no-wasm|no-data)(\/.*)$/);
  if (broken) url = broken[2];
  const file = path.join(webDir, path.normalize(url === "/" ? "/index.html" : url));
  const missing = broken && ((broken[1] === "no-wasm" && url.endsWith(".wasm")) || (broken[1] === "no-data" && url.endsWith(".data")));
  if (missing || !file.startsWith(webDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end("not found");
    return;
  }
  res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store"});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;

// ---- Chromium and a small DevTools client ----------------------------------------------------------

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "snugglo-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--mute-audio", "--disable-dev-shm-usage", `--user-data-dir=${profile}`,
              "--remote-debugging-pipe", "--window-size=480,720", "about:blank"];
if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");  // Chromium's sandbox refuses root
// (--disable-dev-shm-usage: CI containers often have a tiny /dev/shm, which crashes Chromium's renderer.)
// The protocol runs over two pipes (fd 3 to the browser, fd 4 from it), one JSON message per NUL byte:
// no WebSocket client needed, which Debian 12's node does not have.
const chrome = spawn(process.env.CHROMIUM || "/usr/bin/chromium", args, {stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"]});
let chromeLog = "";
chrome.stderr.on("data", (d) => { chromeLog = (chromeLog + d).slice(-4000); });
const toBrowser = chrome.stdio[3], fromBrowser = chrome.stdio[4];
chrome.on("exit", (code) => {
  if (!closing) {
    console.error(`chromium ended (${code}):\n${chromeLog}`);
    process.exit(1);
  }
});
let closing = false;

let nextId = 1;
const consoleLines = [];
const pending = new Map();
let inbox = Buffer.alloc(0);
fromBrowser.on("data", (chunk) => {
  inbox = Buffer.concat([inbox, chunk]);
  for (let end = inbox.indexOf(0); end >= 0; end = inbox.indexOf(0)) {
    const text = inbox.subarray(0, end).toString("utf8");
    inbox = inbox.subarray(end + 1);
    onMessage(JSON.parse(text));
  }
});
function onMessage(msg) {
  if (msg.method === "Runtime.consoleAPICalled") {
    const text = msg.params.args.map((a) => a.value).join(" ");
    consoleLines.push(text);
    if (process.env.SNUGGLO_WEB_CONSOLE) console.log("page: " + text);
  }
  if (msg.method === "Runtime.exceptionThrown" && process.env.SNUGGLO_WEB_CONSOLE) console.log("page exception: " + JSON.stringify(msg.params.exceptionDetails).slice(0, 400));
  if (msg.id && pending.has(msg.id)) {
    const {resolve, reject} = pending.get(msg.id);
    pending.delete(msg.id);
    if (msg.error) reject(new Error(JSON.stringify(msg.error))); else resolve(msg.result);
  }
}
function send(method, params = {}, sessionId) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({id, method, params, sessionId}) + "\0");
  return new Promise((resolve, reject) => pending.set(id, {resolve, reject}));
}

async function openPage() {
  const {targetId} = await send("Target.createTarget", {url: "about:blank"});
  const {sessionId} = await send("Target.attachToTarget", {targetId, flatten: true});
  const page = {
    sessionId,
    call: (method, params) => send(method, params, sessionId),
    async eval(expr) {
      const r = await send("Runtime.evaluate", {expression: expr, awaitPromise: true, returnByValue: true}, sessionId);
      if (r.exceptionDetails) throw new Error(`${expr}: ${JSON.stringify(r.exceptionDetails)}`);
      return r.result.value;
    },
    async waitFor(expr, what, ms = 30000) {
      const end = Date.now() + ms;
      for (;;) {
        if (await page.eval(expr)) return true;
        if (Date.now() > end) throw new Error("timed out waiting for " + what);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    close: () => send("Target.closeTarget", {targetId}),
  };
  await page.call("Page.enable");
  await page.call("Runtime.enable");
  return page;
}

async function load(page, url) {
  await page.call("Page.navigate", {url});
  try {
    await page.waitFor("window.snugglo && (window.snugglo.ready || !!window.snugglo.error)", "the game to start");
  } catch (e) {
    throw new Error(e.message + "; the page says: " + await page.eval("(document.getElementById('message') ? document.getElementById('message').textContent : document.title)"));
  }
  const error = await page.eval("window.snugglo.error");
  if (error) throw new Error("the page failed: " + error);
}

// ---- replaying a runner script on the page ---------------------------------------------------------

// Design point (origin bottom left) -> the page's CSS pixels over the letterboxed canvas.
async function toPage(page, x, y) {
  const [left, top, w, h] = await page.eval("snugglo.viewRect()");
  return [left + (x / 640) * w, top + ((960 - y) / 960) * h];
}

async function touch(page, type, x, y) {
  const [px, py] = await toPage(page, x, y);
  const points = type === "touchEnd" ? [] : [{x: px, y: py, id: 1}];
  const before = await page.eval("snugglo.touches");
  await page.call("Input.dispatchTouchEvent", {type, touchPoints: points});
  // Chromium hands moves to the page with its next rendered frame, not at once.
  await page.waitFor(`snugglo.touches > ${before}`, `the page to get the ${type}`, 5000);
}

async function replay(page, scriptFile, shotDir) {
  const lines = fs.readFileSync(scriptFile, "utf8").split("\n");
  // The native runner runs one frame after the launch before the script's first line.
  await page.eval("snugglo.step(1)");
  for (const raw of lines) {
    const line = raw.replace(/#.*/, "").trim();
    if (!line) continue;
    const [cmd, ...a] = line.split(/\s+/);
    if (cmd === "wait") await page.eval(`snugglo.step(${Math.round(Number(a[0]) * 60)})`);
    else if (cmd === "frames") await page.eval(`snugglo.step(${Number(a[0])})`);
    else if (cmd === "tap") {
      await touch(page, "touchStart", Number(a[0]), Number(a[1]));
      await page.eval("snugglo.step(1)");
      await touch(page, "touchEnd", Number(a[0]), Number(a[1]));
    } else if (cmd === "press") await touch(page, "touchStart", Number(a[0]), Number(a[1]));
    else if (cmd === "move") await touch(page, "touchMove", Number(a[0]), Number(a[1]));
    else if (cmd === "release") await touch(page, "touchEnd", Number(a[0]), Number(a[1]));
    else if (cmd === "back") {
      const before = await page.eval("snugglo.keys");
      for (const type of ["keyDown", "keyUp"])
        await page.call("Input.dispatchKeyEvent", {type, key: "Escape", code: "Escape", windowsVirtualKeyCode: 27});
      await page.waitFor(`snugglo.keys > ${before}`, "the page to get the Escape key", 5000);
    } else if (cmd === "screenshot") {
      const url = await page.eval("snugglo.frameDataURL()");
      fs.writeFileSync(path.join(shotDir, a[0]), Buffer.from(url.split(",")[1], "base64"));
    } else throw new Error(`${scriptFile}: the page's replay has no command '${cmd}'`);
  }
}

// ---- PNG reading (8-bit RGB or RGBA, as our writer and Chromium write them) -------------------------

function readPng(file) {
  const b = fs.readFileSync(file);
  let pos = 8, w = 0, h = 0, channels = 4;
  const idat = [];
  while (pos < b.length) {
    const len = b.readUInt32BE(pos), type = b.toString("ascii", pos + 4, pos + 8), data = b.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      w = data.readUInt32BE(0); h = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 6 && data[9] !== 2)) throw new Error(file + ": unexpected PNG layout");
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat)), stride = w * channels, out = Buffer.alloc(w * h * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, up = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (f === 1) p = a; else if (f === 2) p = up; else if (f === 3) p = (a + up) >> 1;
      else if (f === 4) { const q = a + up - c, pa = Math.abs(q - a), pb = Math.abs(q - up), pc = Math.abs(q - c); p = pa <= pb && pa <= pc ? a : pb <= pc ? up : c; }
      line[i] = (line[i] + p) & 0xFF;
    }
    for (let x = 0; x < w; ++x)
      for (let k = 0; k < 4; ++k) out[(y * w + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prev = line;
  }
  return {w, h, px: out};
}

// Compared as shown: colour over black (both sides are opaque where the game draws). The tolerance: every
// pixel within kTolerance levels per channel. The two builds (GCC for x86, clang for WebAssembly) round a
// few blended edge and particle pixels apart by up to 3; anything misplaced, missing or a frame late
// differs by far more.
const kTolerance = 3;
function compare(nativeFile, webFile) {
  const a = readPng(nativeFile), b = readPng(webFile);
  if (a.w !== b.w || a.h !== b.h) return `size ${a.w}x${a.h} against ${b.w}x${b.h}`;
  let differing = 0, beyond = 0, worst = 0;
  for (let i = 0; i < a.px.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(a.px[i + k] * a.px[i + 3] / 255 - b.px[i + k]));
    if (d > 0.5) differing++;
    if (d > 3) beyond++;
    worst = Math.max(worst, d);
  }
  return {differing, beyond, worst: Math.round(worst)};
}

function runNative(script, data, out) {
  fs.mkdirSync(out, {recursive: true});
  const r = spawnSync(nativeBin, ["--headless", "--span-only", "--seed", "0", "--data", data, "--script", script, "--out", out], {encoding: "utf8"});
  if (r.status !== 0) throw new Error(`native run of ${script} failed (${r.error || "exit " + r.status}):\n${r.stderr || ""}`);
}

// ---- the checks ------------------------------------------------------------------------------------

try {
  const nativeOut = path.join(outDir, "native"), webOut = path.join(outDir, "web"), nativeData = path.join(outDir, "native-data");
  fs.rmSync(nativeData, {recursive: true, force: true});
  fs.mkdirSync(webOut, {recursive: true});
  runNative(path.join(here, "first_patient.txt"), nativeData, nativeOut);
  runNative(path.join(here, "after_reload.txt"), nativeData, nativeOut);

  const page = await openPage();
  await load(page, `${base}/index.html?test&seed=0`);
  check(await page.eval("getComputedStyle(document.getElementById('game')).display !== 'none'"), "the page shows the game's canvas");
  const silent = await page.eval("snugglo.audio()");
  await replay(page, path.join(here, "first_patient.txt"), webOut);
  // Sound opens with the first touch; the music (MP3, decoded by the browser) plays from then on.
  await page.waitFor("snugglo.audio().musicPlaying", "the music to play", 10000).catch(() => false);
  const sound = await page.eval("snugglo.audio()");
  check(silent.context === "none" && sound.context === "running" && sound.musicPlaying && /\.mp3$/.test(sound.music),
        `sound starts with the first touch (${JSON.stringify(silent)} -> ${JSON.stringify(sound)})`);
  for (const shot of ["menu.png", "selection.png", "story.png", "drag-held.png", "drag-done.png"]) {
    const r = compare(path.join(nativeOut, shot), path.join(webOut, shot));
    check(typeof r === "object" && r.worst <= kTolerance, `${shot}: the page's frame matches the native one (${JSON.stringify(r)})`);
  }
  check(/characterlock1/.test(await page.eval("localStorage.getItem('snugglo.settings') || ''")),
        "the unlock is in the browser's storage");

  // A reload starts the game again from the stored progress.
  await load(page, `${base}/index.html?test&seed=0`);
  await replay(page, path.join(here, "after_reload.txt"), webOut);
  const r = compare(path.join(nativeOut, "reloaded.png"), path.join(webOut, "reloaded.png"));
  check(typeof r === "object" && r.worst <= kTolerance, `after a reload the selection shows the saved stars and unlock (${JSON.stringify(r)})`);
  const b = compare(path.join(nativeOut, "back.png"), path.join(webOut, "back.png"));
  check(typeof b === "object" && b.worst <= kTolerance, `Escape is the back key (${JSON.stringify(b)})`);

  // Several fingers at once are several touches, each its own finger.
  {
    const [x1, y1] = await toPage(page, 200, 300), [x2, y2] = await toPage(page, 440, 600);
    const before = await page.eval("snugglo.touches");
    await page.call("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: x1, y: y1, id: 1}, {x: x2, y: y2, id: 2}]});
    await page.waitFor(`snugglo.touches >= ${before + 2}`, "two fingers down", 5000).catch(() => false);
    const down = await page.eval("snugglo.fingers()");
    await page.call("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    await page.waitFor(`snugglo.touches >= ${before + 4}`, "two fingers up", 5000).catch(() => false);
    const up = await page.eval("snugglo.fingers()");
    check(down.length === 2 && down[0] !== down[1] && !down.includes(0) && up.length === 0,
          `two fingers are two touches (${JSON.stringify(down)}, then ${JSON.stringify(up)})`);
  }

  // Hiding the page sends the game to the background (the music pauses) and showing it brings it back.
  const setHidden = (hidden) => page.eval(`Object.defineProperty(document, "hidden", {value: ${hidden}, configurable: true}),
                                           document.dispatchEvent(new Event("visibilitychange")), snugglo.step(2), true`);
  await page.eval("snugglo.step(1)");  // a reload's page has sound only after a touch: the replay above gave one
  await setHidden(true);
  const away = await page.eval("snugglo.audio()");
  await setHidden(false);
  await page.waitFor("snugglo.audio().musicPlaying", "the music to play again", 10000).catch(() => false);
  const back = await page.eval("snugglo.audio()");
  check(!away.musicPlaying && away.music !== "" && back.musicPlaying,
        `a hidden page pauses the game and its music, shown again it resumes (${JSON.stringify(away)} -> ${JSON.stringify(back)})`);

  // A damaged stored record (a bad line, the end line missing) loses only its bad line: the game reads
  // the rest and the clean store it writes at once goes back to the browser's storage.
  await page.eval(`localStorage.setItem("snugglo.settings", "snugglo-settings 1\\nbool characterlock1 true\\nint stars 5\\nint x-y\\n")`);
  await load(page, `${base}/index.html?test&seed=0`);
  await replay(page, path.join(here, "after_reload.txt"), webOut);
  const stored = await page.eval("localStorage.getItem('snugglo.settings')");
  check(stored === "snugglo-settings 1\nbool characterlock1 true\nint stars 5\nend 2\n",
        `a damaged stored record keeps its good entries (${JSON.stringify(stored)})`);

  // Links open in a new tab, http and https only; the photo is offered as a PNG download.
  {
    const opened = `${base}/index.html?opened-link`;
    await page.eval(`SnuggloPage.openLink("javascript:void(0)"), SnuggloPage.openLink(${JSON.stringify(opened)}), true`);
    let tabs = [];
    for (let i = 0; i < 50 && !tabs.some((t) => t.url === opened); ++i) {
      await new Promise((r) => setTimeout(r, 100));
      tabs = (await send("Target.getTargets")).targetInfos;
    }
    check(tabs.some((t) => t.url === opened) && !tabs.some((t) => t.url.startsWith("javascript:")),
          "a web link opens in a new tab, a javascript: one does not");
    for (const t of tabs.filter((t) => t.url === opened)) await send("Target.closeTarget", {targetId: t.targetId});

    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "snugglo-downloads-"));
    await send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
    await page.eval(`Module.FS.writeFile("/data/photo-test.png", new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])),
                     SnuggloPage.download("/data/photo-test.png", "snugglo-photo.png"), true`);
    const file = path.join(downloads, "snugglo-photo.png");
    for (let i = 0; i < 50 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 100));
    check(fs.existsSync(file) && fs.readFileSync(file).length === 8, "the photo comes as a PNG download");
    fs.rmSync(downloads, {recursive: true, force: true});
  }

  // The rewarded video's overlay: closed early it pays nothing; closed once its bar is full it pays.
  const closeVideo = () => page.eval("document.querySelector('#video button').click(), !document.getElementById('video')");
  await page.eval("SnuggloPage.video(0.3)");
  check(await closeVideo() && consoleLines.some((l) => /closed before its end: no reward/.test(l)),
        "a rewarded video closed early pays nothing");
  consoleLines.length = 0;
  await page.eval("SnuggloPage.video(0.3)");
  await page.waitFor("document.querySelector('#video .title').textContent === 'Thank you!'", "the video's end", 5000);
  check(await closeVideo() && consoleLines.some((l) => /watched to its end/.test(l)) && !consoleLines.some((l) => /no reward/.test(l)),
        "a rewarded video watched to its end pays");
  await page.close();

  // Files that do not load: a message, not a blank canvas.
  for (const [prefix, what, named] of [["no-wasm", "the WebAssembly file", "snugglo.wasm"], ["no-data", "the data file", "snugglo.data"]]) {
    const p = await openPage();
    await p.call("Page.navigate", {url: `${base}/${prefix}/index.html`});
    await p.waitFor("window.snugglo && !!window.snugglo.error", `the message for a missing ${what}`, 20000).catch(() => false);
    const text = await p.eval("document.getElementById('message').textContent");
    const hidden = await p.eval("getComputedStyle(document.getElementById('game')).display === 'none'");
    check(/could not start/.test(text) && text.includes(named) && hidden, `without ${what} the page says so: "${text}"`);
    await p.close();
  }
  {
    const p = await openPage();
    await p.call("Page.addScriptToEvaluateOnNewDocument", {source: "delete window.WebAssembly;"});
    await p.call("Page.navigate", {url: `${base}/index.html`});
    await p.waitFor("window.snugglo && !!window.snugglo.error", "the message for a browser without WebAssembly", 20000).catch(() => false);
    const text = await p.eval("document.getElementById('message').textContent");
    check(/does not run WebAssembly/.test(text), `a browser without WebAssembly is told so: "${text}"`);
    await p.close();
  }
} catch (e) {
  console.error(e.stack || String(e));
  failures++;
} finally {
  // Closed through the protocol, so its helper processes end too before the profile is removed.
  closing = true;
  await Promise.race([send("Browser.close").catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
  await Promise.race([new Promise((r) => { if (chrome.exitCode !== null) r(); else chrome.on("exit", r); }),
                      new Promise((r) => setTimeout(r, 5000))]);
  if (chrome.exitCode === null) chrome.kill();
  server.close();
  try {
    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
  } catch (e) {
    console.log(`note: the browser profile ${profile} could not be removed (${e.code})`);
  }
}
console.log(failures ? `browser test: ${failures} failed` : "browser test: all passed");
process.exit(failures ? 1 : 0);

#!/usr/bin/env node
// The web page in headless Chromium, played by touch:
//   node tests/web/smoke.mjs [--page DIR] [--screenshot FILE] [--chromium PATH] [--story FILE]
// Serves the built page (default build/emscripten/web) on 127.0.0.1 at a free port, starts
// Chromium headless with a fresh profile, talks to it over the DevTools protocol on a pipe (no
// debugging port is opened), and checks that:
//   - the page (wasm, js, data, html), gzipped, stays under 5 MB;
//   - the first frame comes, and the home screen with it; the first launch's settings reach the
//     browser's storage (IndexedDB);
//   - a touch tap on STORY (touch emulation: the game sees SDL_FINGER events) leaves the home
//     screen for the first story scene: the scene after Home in the story table of STORY.md when
//     that file is found (--story, $TL_STORY_MD, or the shared documents beside the tree), or the
//     scene the home screen's STORY button loads;
//   - the game follows the window's size (letter-boxed) and touches land where it draws;
//   - a volume set by a touch drag on the settings slider is still there after a reload (the
//     preference store in the browser's storage);
//   - the back key and YES in the exit dialog end the game, and the page says so.
// It writes a screenshot of the story scene (--screenshot, default build/emscripten/web-smoke.png)
// and prints the page's size and the time to the first frame. Exit code 0 when all held.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import url from "node:url";
import zlib from "node:zlib";

const here = path.dirname(url.fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const kPageBudget = 5 * 1024 * 1024;
const kViewport = { width: 1280, height: 720 };
const kNarrow = { width: 1000, height: 760 };

function parseArgs(argv) {
  const opts = {
    page: path.join(root, "build/emscripten/web"),
    screenshot: path.join(root, "build/emscripten/web-smoke.png"),
    chromium: process.env.CHROMIUM || "chromium",
    story: process.env.TL_STORY_MD || "",
  };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, "");
    if (!(key in opts) || i + 1 >= argv.length) {
      console.error(`usage: smoke.mjs [--page DIR] [--screenshot FILE] [--chromium PATH] [--story FILE]`);
      process.exit(2);
    }
    opts[key] = path.resolve(argv[i + 1]);
    if (key === "chromium" && !argv[i + 1].includes("/")) opts[key] = argv[i + 1];
  }
  return opts;
}

// ------------------------------------------------------------------ the page and its size

const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream" };

// Files of the page folder only, by their plain names: nothing outside it is ever served.
function serve(dir) {
  const files = new Set(fs.readdirSync(dir));
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname.slice(1)) || "index.html";
    if (!files.has(name) || name.includes("/")) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": kTypes[path.extname(name)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    fs.createReadStream(path.join(dir, name)).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function pageSize(dir) {
  const sizes = {};
  let total = 0;
  for (const name of fs.readdirSync(dir).sort()) {
    const bytes = zlib.gzipSync(fs.readFileSync(path.join(dir, name)), { level: 9 }).length;
    sizes[name] = bytes;
    total += bytes;
  }
  return { total, sizes };
}

// ------------------------------------------------------------------ which scene STORY leads to

// The scene of the story table's row after Home (the second row), from STORY.md.
function storyDocScene(file) {
  const text = fs.readFileSync(file, "utf8");
  const table = text.slice(text.indexOf("## STORY"));
  const rows = [...table.matchAll(/^\|\s*(\d+)\s*\|\s*`([^`]+)`/gm)];
  const second = rows.find((r) => r[1] === "2");
  return second ? second[2] : null;
}

// The scene the home screen's STORY button loads, from its scene file.
function storyButtonScene() {
  const home = JSON.parse(fs.readFileSync(path.join(root, "assets/scenes/Home.json"), "utf8"));
  let found = null;
  const walk = (o) => {
    if (!o || typeof o !== "object" || found) return;
    if (o.name === "StoryBtn") {
      for (const c of o.components || [])
        for (const b of c.onClick || []) if (b.method === "LoadLevel" || b.method?.startsWith("LoadLevel")) found = b.arg;
    }
    for (const v of Object.values(o)) walk(v);
  };
  walk(home);
  return found;
}

function expectedStoryScenes(opts) {
  const out = new Map();
  const candidates = [opts.story, path.join(root, "../shared/STORY.md"), "/work/shared/STORY.md"].filter(Boolean);
  for (const file of candidates) {
    if (fs.existsSync(file)) {
      const s = storyDocScene(file);
      if (s) out.set(s, `the first story scene after Home in ${file}`);
      break;
    }
  }
  const b = storyButtonScene();
  if (b && !out.has(b)) out.set(b, "the scene Home's STORY button loads");
  out.delete("Home");
  return out;
}

// ------------------------------------------------------------------ DevTools over a pipe

class DevTools {
  constructor(child) {
    this.out = child.stdio[3];
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      let end;
      while ((end = buffer.indexOf(0)) >= 0) {
        const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
        buffer = buffer.subarray(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject, method } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${method}: ${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const l of this.listeners) l(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.out.write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  on(listener) {
    this.listeners.push(listener);
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function main() {
  const opts = parseArgs(process.argv);
  const failures = [];
  let checks = 0;
  const check = (ok, what) => {
    checks++;
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures.push(what);
  };

  if (!fs.existsSync(path.join(opts.page, "index.html"))) {
    console.error(`smoke.mjs: no page in ${opts.page} (build it: ./run web --build-only)`);
    process.exit(1);
  }
  const size = pageSize(opts.page);
  const detail = Object.entries(size.sizes).map(([n, b]) => `${n} ${(b / 1024).toFixed(0)} kB`).join(", ");
  check(size.total < kPageBudget,
        `page size gzipped: ${(size.total / 1024 / 1024).toFixed(2)} MB (${size.total} bytes; under 5 MB): ${detail}`);

  const expected = expectedStoryScenes(opts);
  const server = await serve(opts.page);
  const address = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tl-chromium-"));
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                 "--remote-debugging-pipe", `--window-size=${kViewport.width},${kViewport.height}`];
  // Chromium refuses to start as root with its sandbox; other users keep it.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const chromium = spawn(opts.chromium, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let chromiumLog = "";
  chromium.stderr.on("data", (d) => { chromiumLog += d; });
  const exited = new Promise((resolve) => chromium.on("exit", resolve));
  chromium.on("error", (e) => { console.error(`smoke.mjs: cannot start ${opts.chromium}: ${e.message}`); process.exit(1); });

  const console_ = [];
  const exceptions = [];
  let cdp = null;
  try {
    cdp = new DevTools(chromium);
    const { targetId } = await cdp.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId, flatten: true });
    const page = (method, params) => cdp.send(method, params, sessionId);
    cdp.on((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        console_.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown")
        exceptions.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    });
    await page("Page.enable");
    await page("Runtime.enable");
    await page("Emulation.setDeviceMetricsOverride", { ...kViewport, deviceScaleFactor: 1, mobile: false });
    await page("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 1 });

    const evaluate = async (expression) => {
      const r = await page("Runtime.evaluate", { expression, returnByValue: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
      return r.result.value;
    };
    const waitFor = async (expression, seconds, what) => {
      const until = Date.now() + seconds * 1000;
      for (;;) {
        const v = await evaluate(expression).catch(() => undefined);
        if (v !== undefined && v !== null && v !== false) return v;
        if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
        await sleep(100);
      }
    };
    const scene = () => evaluate("Module.tlScene ? Module.tlScene() : null");
    // The page point of a game object's centre (canvas CSS pixels plus the canvas' place).
    const pointOf = async (objectPath) =>
      evaluate(`(() => { const p = Module.tlScreenPoint(${JSON.stringify(objectPath)});
                         if (!p) return null; const r = Module.canvas.getBoundingClientRect();
                         return { x: r.left + p.x, y: r.top + p.y }; })()`);
    const touch = async (points, steps = 0) => {
      const [from, to] = [points[0], points[points.length - 1]];
      await page("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
      await sleep(60);
      for (let i = 1; i <= steps; ++i) {
        const t = i / steps;
        await page("Input.dispatchTouchEvent", { type: "touchMove",
          touchPoints: [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 }] });
        await sleep(40);
      }
      await page("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await sleep(60);
    };
    const open = async () => {
      await page("Page.navigate", { url: address });
      return waitFor("Module.tlFirstFrameMs", 90, "the first frame");
    };

    // --- first visit: the home screen, then STORY by touch.
    const firstFrame = await open();
    check(true, `first frame on screen ${Math.round(firstFrame)} ms after navigation`);
    // The first launch stores its settings (the volumes); they reach the browser's storage
    // without anything else happening.
    await waitFor("Module.tlStoredPref('BGMVolume') !== null && Module.tlStoreIdle()", 20, "the first settings");
    const stored0 = await page("Runtime.evaluate", { awaitPromise: true, returnByValue: true, expression: `
      new Promise((done) => {
        const open = indexedDB.open("/data");
        open.onerror = () => done(false);
        open.onsuccess = () => {
          const get = open.result.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get("/data/prefs.txt");
          get.onsuccess = () => done(!!get.result);
          get.onerror = () => done(false);
        };
      })` });
    check(stored0.result.value === true, "the first launch's settings are in the browser's storage (IndexedDB)");
    await waitFor("Module.tlScene() === 'Home' && Module.tlScreenPoint('Canvas/StoryBtn')", 30, "the home screen")
      .catch(async (e) => { throw new Error(`${e.message} (the scene is ${await scene()})`); });
    check(true, "the home screen shows, with its STORY button");
    await sleep(1500);  // the home screen's drop-in
    // A window of another shape (a tablet held upright, say): the game letter-boxes into it, and
    // touches land on what is drawn where they are.
    const wide = await pointOf("Canvas/StoryBtn");
    await page("Emulation.setDeviceMetricsOverride", { ...kNarrow, deviceScaleFactor: 1, mobile: false });
    const story = await waitFor(`(() => { const p = Module.tlScreenPoint('Canvas/StoryBtn');
                                          return p && Math.abs(p.x - ${wide.x}) > 1 && p; })()`, 10,
                                "the home screen to follow the new window size");
    const scale = Math.min(kNarrow.width / 1920, kNarrow.height / 1080);
    const bar = (kNarrow.height - 1080 * scale) / 2;
    check(Math.abs(story.y - (bar + (540 - 40) * scale)) < 2,
          `the game follows a ${kNarrow.width}x${kNarrow.height} window, letter-boxed (STORY at ${Math.round(story.x)},${Math.round(story.y)})`);
    await touch([await pointOf("Canvas/StoryBtn")]);
    let shown = null;
    const until = Date.now() + 30000;
    while (Date.now() < until) {
      const s = await scene();
      if (expected.has(s)) {
        shown = s;
        break;
      }
      await sleep(100);
    }
    const names = [...expected.keys()].join(" or ");
    check(shown !== null, shown ? `a tap on STORY shows ${shown}: ${expected.get(shown)}`
                                : `a tap on STORY shows ${names} (the scene is ${await scene()})`);
    await page("Emulation.setDeviceMetricsOverride", { ...kViewport, deviceScaleFactor: 1, mobile: false });
    await sleep(2500);  // the scene's own start
    const shot = await page("Page.captureScreenshot", { format: "png" });
    fs.mkdirSync(path.dirname(opts.screenshot), { recursive: true });
    fs.writeFileSync(opts.screenshot, Buffer.from(shot.data, "base64"));
    check(true, `screenshot of the story scene in ${opts.screenshot}`);

    // --- the settings, by touch: the music slider's handle dragged to its middle (volume 0.5),
    // kept across a reload.
    await touch([await pointOf("SettingPanel/SettingsBtn")]);
    await sleep(1200);  // the panel's animation
    const from = await pointOf("SettingPanel/Btns/MusicSlider/Handle");
    const middle = await pointOf("SettingPanel/Btns/MusicSlider");
    check(from && middle, "the settings panel opens with its music slider");
    const stored = "Module.tlStoredPref('BGMVolume')";
    const before = await evaluate(stored);
    await touch([from, middle], 12);
    const after = await waitFor(`(() => { const v = ${stored}; return v !== ${JSON.stringify(before)} && v; })()`,
                                10, "the new volume in the browser's storage");
    check(true, `a touch drag on the music slider stores BGMVolume ${after} (was ${before})`);
    await waitFor("Module.tlStoreIdle()", 10, "the browser's storage to be written");
    const again = await open();
    const reloaded = await waitFor(stored, 10, "the stored volume after the reload");
    check(reloaded === after, `after a reload BGMVolume is ${reloaded} (first frame ${Math.round(again)} ms)`);

    // --- leaving: the back key asks, YES (by touch) ends the game; the page says so.
    await waitFor("Module.tlScene() === 'Home'", 30, "the home screen after the reload");
    await sleep(1500);
    for (const type of ["keyDown", "keyUp"])
      await page("Input.dispatchKeyEvent", { type, key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await waitFor("Module.tlScreenPoint('ExitPanel/Dialog/Yes')", 5, "the exit dialog");
    await sleep(600);  // its animation
    await touch([await pointOf("ExitPanel/Dialog/Yes")]);
    // YES asks a grown-up first: three digits written as words, tapped on the keypad.
    const gate = "ExitPanel/ParentGate/Panel/Card";
    const prompt = await waitFor(`Module.tlText('${gate}/Prompt')`, 5, "the parent gate");
    const words = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"];
    for (const word of prompt.split(",").map((w) => w.trim())) {
      await touch([await pointOf(`${gate}/Keypad/Key${words.indexOf(word)}`)]);
      await sleep(100);
    }
    const bye = await waitFor("document.getElementById('note').style.display != 'none' && " +
                              "document.getElementById('note').textContent", 10, "the page's goodbye");
    check(/Bye/.test(bye), `the back key, YES and the parent gate ("${prompt}") end the game: the page says "${bye}"`);

    check(exceptions.length === 0, `no uncaught exception in the page${exceptions.length ? ": " + exceptions.join("; ") : ""}`);
  } catch (e) {
    failures.push(e.message);
    console.log(`FAIL ${e.message}`);
  } finally {
    // Closed through the protocol, so that its helper processes are done with the profile too.
    if (cdp) await Promise.race([cdp.send("Browser.close").catch(() => {}), sleep(3000)]);
    if ((await Promise.race([exited.then(() => true), sleep(10000).then(() => false)])) === false) {
      chromium.kill("SIGKILL");
      await exited;
    }
    server.close();
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch (e) {
      console.log(`smoke.mjs: the profile ${profile} is left behind (${e.message})`);
    }
  }
  if (failures.length) {
    console.log("--- the page's console:");
    for (const line of console_.slice(-60)) console.log(line);
    if (chromiumLog) console.log("--- chromium:\n" + chromiumLog.split("\n").slice(-20).join("\n"));
  }
  console.log(`web smoke: ${checks - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
}

main();

// Plays the browser build in headless Chromium, as a player would: the page
// loads, the lobby appears, a tap starts the table, spins run to their
// result, the credit on screen is the stored one, a reload and a closed tab
// keep it, the compare game opens and closes, both languages render, a phone
// plays it by touch, and nothing reaches the console as an error.
// Usage: node browser-test.mjs BUILD_DIR OUT_DIR. Only 127.0.0.1 is contacted.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [buildDir = "../../build/web", outDir = "../../build/web-test"] = process.argv.slice(2);
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const TOTAL_LIMIT_MS = 240000;
// Ads that never finish loading: none covers the table, none fails loudly.
const NO_ADS = "ads-a=latency=3600&ads-b=latency=3600";

fs.mkdirSync(outDir, { recursive: true });
const results = [];
const consoleErrors = [];
const figures = {};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function startServer(dir) {
  return new Promise((resolve, reject) => {
    const srv = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1"], {
      cwd: dir, stdio: ["ignore", "pipe", "pipe"] });
    // Its request log must be read, or a full pipe stalls the server.
    srv.stderr.on("data", (d) => { if (process.env.VF_SERVER_LOG) fs.appendFileSync(process.env.VF_SERVER_LOG, d); });
    const timer = setTimeout(() => reject(new Error("the static server did not start")), 10000);
    srv.stdout.on("data", (d) => {
      const m = /port (\d+)/.exec(String(d));
      if (m) { clearTimeout(timer); resolve({ srv, port: Number(m[1]) }); }
    });
    srv.on("exit", (code) => reject(new Error("the static server exited with " + code)));
  });
}

async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`PASS ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
  }
}

function expect(cond, what) {
  if (!cond) throw new Error(what);
}

// Watches a page: console errors, uncaught errors, failed requests, and
// refuses any request that is not for the local server.
const pageLogs = new Map();
function watch(page, label) {
  pageLogs.set(label, []);
  page.on("console", (m) => {
    pageLogs.get(label).push(m.text());
    if (m.type() === "error") consoleErrors.push(`${label}: ${m.text()}`);
  });
  page.on("pageerror", (e) => consoleErrors.push(`${label}: uncaught ${e.message}`));
  page.on("requestfailed", (r) => consoleErrors.push(`${label}: request failed ${r.url()}`));
  page.on("response", (r) => { if (r.status() >= 400) consoleErrors.push(`${label}: ${r.status()} ${r.url()}`); });
}

async function newPage(context, label, viewport) {
  const page = await context.newPage();
  // The browser resolves no other host (see the launch flags); any try is a failure.
  page.on("request", (r) => {
    const u = new URL(r.url());
    if (u.hostname !== "127.0.0.1" && u.protocol !== "data:" && u.protocol !== "blob:")
      consoleErrors.push(`${label}: request to another host ${r.url()}`);
  });
  watch(page, label);
  await page.setViewport(viewport);
  // A page out of sight gets no animation frames, and the game would not run.
  await page.bringToFront();
  return page;
}

async function load(page, url) {
  await page.goto(url, { waitUntil: "load", timeout: 20000 });
  try {
    await page.waitForFunction(() => document.body.dataset.ready === "1", { timeout: 20000, polling: 100 });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({ visibility: document.visibilityState,
      stats: window.vornfruit && window.vornfruit.stats(), pending: window.vornfruit && window.vornfruit.pending(), running: !!(window.Module && window.Module.calledRun) }));
    throw new Error(`no first frame at ${url}: ${state}`);
  }
}

const texts = (page) => page.evaluate(() => window.vornfruit.texts());
const buttons = (page) => page.evaluate(() => window.vornfruit.buttons());
const prefs = (page) => page.evaluate(() => window.vornfruit.prefs());
const textOf = async (page, name) => ((await texts(page)).find((t) => t.name === name) || {}).text;
const digits = (s) => String(s ?? "").replace(/[^0-9-]/g, "");

async function reachable(page, name) {
  return (await buttons(page)).find((b) => b.name === name && b.reachable);
}

async function waitFor(page, what, probe, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// A tap on a button, at its place on screen, with the mouse or a finger.
async function tap(page, name, touch = false) {
  const b = await waitFor(page, `button ${name}`, () => reachable(page, name));
  const [x, y] = await page.evaluate((bx, by) => window.vornfruit.toPage(bx, by), b.x, b.y);
  if (touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

async function inLobby(page) {
  return waitFor(page, "the lobby", () => reachable(page, "BTN_PlayVornFruit"));
}

// Spins until a result is shown: back to a reachable spin button, or a win
// waiting for the player's choice. Returns "win" or "play".
async function spinToResult(page, touch = false) {
  await tap(page, "BTN_Spin", touch);
  await waitFor(page, "the reels to start", async () => !(await reachable(page, "BTN_Spin")), 5000);
  return waitFor(page, "the spin's result", async () => {
    if (await reachable(page, "BTN_Compare")) return "win";
    if (await reachable(page, "BTN_Spin")) return "play";
    return null;
  }, 30000);
}

async function creditMatchesStore(page) {
  // The count-up may still run for a moment after the result shows.
  return waitFor(page, "the credit on screen to match the store", async () => {
    const shown = digits(await textOf(page, "Txt_Credit"));
    const stored = digits((await prefs(page)).Vorn_Credit);
    return shown !== "" && shown === stored ? shown : null;
  }, 10000);
}

function summarise(values) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length) return null;
  const at = (q) => v[Math.min(v.length - 1, Math.floor(q * v.length))];
  return { n: v.length, median: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +v[v.length - 1].toFixed(2) };
}

const killer = setTimeout(() => {
  console.log("FAIL the browser test ran out of time");
  console.log(`${results.filter((r) => r.ok).length} passed, ${results.filter((r) => !r.ok).length + 1} failed`);
  process.exit(1);
}, TOTAL_LIMIT_MS);

const { srv, port } = await startServer(buildDir);
const base = `http://127.0.0.1:${port}/`;
const args = ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--headless=new", "--autoplay-policy=no-user-gesture-required", "--mute-audio",
  "--disable-background-networking", "--no-first-run", "--disable-component-update"];
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });

try {
  const desktop = { width: 640, height: 960, deviceScaleFactor: 1 };
  const context = await browser.createBrowserContext();
  const page = await newPage(context, "zh-TW", desktop);
  let credit = null;

  await check("the page loads and draws its first frame", async () => {
    await load(page, `${base}?lang=zh-TW&${NO_ADS}`);
    figures.firstFrameMs = await page.evaluate(() => window.vornfruit.stats().firstFrameMs);
    expect(figures.firstFrameMs > 0, "no first frame");
  });

  await check("the lobby appears with the starting credit", async () => {
    await inLobby(page);
    const coins = await waitFor(page, "Txt_MyCoins", () => textOf(page, "Txt_MyCoins"));
    expect(digits(coins) === "10000", `lobby shows ${coins}`);
    await page.screenshot({ path: path.join(outDir, "lobby-zh.png") });
  });

  await check("zh-TW renders Chinese text", async () => {
    const all = (await texts(page)).map((t) => t.text).join(" ");
    expect(/[\u4e00-\u9fff]/.test(all), `no Chinese on screen: ${all.slice(0, 200)}`);
    const fontOk = await page.evaluate(() => document.fonts.check('32px "VornFruit"', "水果"));
    expect(fontOk, "the shipped font is not loaded");
  });

  await check("a tap in the lobby starts the table", async () => {
    await tap(page, "BTN_PlayVornFruit");
    await waitFor(page, "the table", () => reachable(page, "BTN_Spin"));
    credit = await creditMatchesStore(page);
  });

  let won = false;
  await check("spins run to their results and the credit on screen is the stored one", async () => {
    await page.evaluate(() => window.vornfruit.resetStats());
    for (let i = 0; i < 40 && !won; i++) {
      const result = await spinToResult(page);
      if (i === 0) await page.screenshot({ path: path.join(outDir, "table-zh.png") });
      if (result === "win") won = true;
      else credit = await creditMatchesStore(page);
    }
    const st = await page.evaluate(() => window.vornfruit.stats());
    figures.spinFrameWorkMs = summarise(st.work);
    figures.spinFrameIntervalMs = summarise(st.intervals);
    expect(won, "no win in 40 spins");
  });

  await check("the compare game opens and closes", async () => {
    expect(won, "no win to compare");
    await tap(page, "BTN_Compare");
    await waitFor(page, "the compare game", () => reachable(page, "BTN_Slt01"));
    await page.screenshot({ path: path.join(outDir, "compare-zh.png") });
    await tap(page, "BTN_Slt01");
    // The exit is refused while the cells spin or a count runs: press it until it takes.
    await waitFor(page, "the compare game to close", async () => {
      if (!(await buttons(page)).some((b) => b.name === "BTN_Exit")) return true;
      if (await reachable(page, "BTN_Exit")) await tap(page, "BTN_Exit");
      await sleep(400);
      return false;
    }, 30000);
    await waitFor(page, "the table after the compare game", async () =>
      (await reachable(page, "BTN_Spin")) || (await reachable(page, "BTN_AddSCore")));
    if (await reachable(page, "BTN_AddSCore")) await tap(page, "BTN_AddSCore");
    await waitFor(page, "the table ready to spin", () => reachable(page, "BTN_Spin"));
    credit = await creditMatchesStore(page);
  });

  await check("a reload keeps the credit", async () => {
    expect(credit !== null, "no credit known");
    await load(page, `${base}?lang=zh-TW&${NO_ADS}`);
    await inLobby(page);
    const coins = await waitFor(page, "Txt_MyCoins", () => textOf(page, "Txt_MyCoins"));
    expect(digits(coins) === credit, `lobby shows ${coins}, the table had ${credit}`);
    await tap(page, "BTN_PlayVornFruit");
    await waitFor(page, "the table", () => reachable(page, "BTN_Spin"));
    // The table itself may add its bonus on entry; whatever it shows is what it stored.
    credit = await creditMatchesStore(page);
  });

  await check("a closed tab keeps the credit", async () => {
    const result = await spinToResult(page);
    if (result === "win") {
      await tap(page, "BTN_AddSCore");
      await waitFor(page, "the table ready to spin", () => reachable(page, "BTN_Spin"));
    }
    credit = await creditMatchesStore(page);
    await page.close();
    const again = await newPage(context, "zh-TW reopened", desktop);
    await load(again, `${base}?lang=zh-TW&${NO_ADS}`);
    await inLobby(again);
    const coins = await waitFor(again, "Txt_MyCoins", () => textOf(again, "Txt_MyCoins"));
    expect(digits(coins) === credit, `lobby shows ${coins} after the tab closed at ${credit}`);
    await again.close();
  });

  await check("en-US renders English text; Space spins with sound", async () => {
    const ctx = await browser.createBrowserContext();
    const en = await newPage(ctx, "en-US", desktop);
    await load(en, `${base}?lang=en-US&${NO_ADS}`);
    await inLobby(en);
    await sleep(300);
    const all = (await texts(en)).map((t) => t.text).join(" ");
    expect(!/[\u4e00-\u9fff]/.test(all), `Chinese on the English lobby: ${all.slice(0, 200)}`);
    expect(/[A-Za-z]{3,}/.test(all), "no English words on screen");
    await en.screenshot({ path: path.join(outDir, "lobby-en.png") });
    await tap(en, "BTN_PlayVornFruit");
    await waitFor(en, "the table", () => reachable(en, "BTN_Spin"));
    await sleep(300);
    await en.screenshot({ path: path.join(outDir, "table-en.png") });
    // Space spins, as on the desktop, and the reels are heard.
    await en.keyboard.press("Space");
    await waitFor(en, "the reels to start on Space", async () => !(await reachable(en, "BTN_Spin")), 5000);
    const sounds = await en.evaluate(() => window.vornfruit.sounds());
    expect(sounds.played.includes("reel_spin"), `sounds played: ${sounds.played.join(", ")}`);
    await ctx.close();
  });

  await check("the page address sets the simulated ads: the app-open ad shows, its X closes it, and it shows again back from the background", async () => {
    const ctx = await browser.createBrowserContext();
    const ads = await newPage(ctx, "ads", desktop);
    await load(ads, `${base}?lang=en-US&ads-a=appopen.fill=always,appopen.latency=0.2`);
    const shown = await waitFor(ads, "the app-open ad", async () => {
      const o = await ads.evaluate(() => window.vornfruit.overlay());
      return o.showing && o.canClose ? o : null;
    }, 15000);
    expect(shown.network === "Network A", `overlay of ${shown.network}`);
    await ads.screenshot({ path: path.join(outDir, "app-open-ad.png") });
    const [x, y] = await ads.evaluate((cx, cy) => window.vornfruit.toPage(cx, cy), shown.close.x, shown.close.y);
    const log = pageLogs.get("ads");
    const loaded = () => log.filter((l) => l.startsWith("I App open ad loaded")).length;
    const loadedBeforeClose = loaded();
    await ads.mouse.click(x, y);
    await waitFor(ads, "the ad to close", async () => !(await ads.evaluate(() => window.vornfruit.overlay())).showing);
    await inLobby(ads);
    // Out of sight and back (the page's visibilitychange, with document.hidden
    // set as a browser sets it): the app-state notifier hears both, and the
    // app-open ad shows again on the return.
    const setHidden = (hidden) => ads.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await waitFor(ads, "the next app-open ad to load", async () => loaded() > loadedBeforeClose, 5000);
    await setHidden(true);
    await setHidden(false);
    await ads.evaluate(() => { delete document.hidden; delete document.visibilityState; });  // the browser's own again
    await waitFor(ads, "the notifier's log lines", async () =>
      log.includes("I App State is Background") && log.includes("I App State is Foreground"), 5000);
    await waitFor(ads, "the app-open ad on the return", async () =>
      (await ads.evaluate(() => window.vornfruit.overlay())).showing, 5000);
    await ctx.close();
  });

  await check("a phone (390 x 844 at 3x) shows the whole table crisp and plays by touch", async () => {
    const ctx = await browser.createBrowserContext();
    const phone = await newPage(ctx, "phone", { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true });
    await load(phone, `${base}?lang=zh-TW&${NO_ADS}`);
    await inLobby(phone);
    const size = await phone.evaluate(() => [document.getElementById("screen").width,
      document.getElementById("screen").height]);
    expect(size[0] === 1170 && size[1] === 2532, `canvas is ${size[0]} x ${size[1]} device pixels`);
    await tap(phone, "BTN_PlayVornFruit", true);
    await waitFor(phone, "the table", () => reachable(phone, "BTN_Spin"));
    // Every button of the table lies inside the visible screen.
    for (const b of await buttons(phone)) {
      if (!b.reachable) continue;
      const [x, y] = await phone.evaluate((bx, by) => window.vornfruit.toPage(bx, by), b.x, b.y);
      expect(x >= 0 && x <= 390 && y >= 0 && y <= 844, `${b.name} is off screen at ${x}, ${y}`);
    }
    await spinToResult(phone, true);
    await creditMatchesStore(phone).catch(async () => {
      if (!(await reachable(phone, "BTN_Compare"))) throw new Error("credit differs from the store");
    });
    await phone.screenshot({ path: path.join(outDir, "phone-table-zh.png") });
    await ctx.close();
  });

  await check("an unreadable saved item is kept aside and the game starts from the defaults", async () => {
    const ctx = await browser.createBrowserContext();
    const bad = await newPage(ctx, "bad-store", desktop);
    // Written before the page's own scripts run.
    await bad.evaluateOnNewDocument(() => window.localStorage.setItem("vornfruit.prefs", "{\"Vorn_Credit\": [1, 2"));
    await load(bad, `${base}?lang=en-US&${NO_ADS}`);
    await inLobby(bad);
    const coins = await waitFor(bad, "Txt_MyCoins", () => textOf(bad, "Txt_MyCoins"));
    expect(digits(coins) === "10000", `lobby shows ${coins}`);
    const aside = await bad.evaluate(() => window.localStorage.getItem("vornfruit.prefs.bad"));
    expect(aside === "{\"Vorn_Credit\": [1, 2", `kept aside: ${aside}`);
    // The one error this page must report, and nothing else.
    const mine = consoleErrors.filter((e) => e.startsWith("bad-store: "));
    expect(mine.length === 1 && /unreadable/.test(mine[0]), `errors: ${mine.join(" | ")}`);
    consoleErrors.splice(0, consoleErrors.length, ...consoleErrors.filter((e) => !e.startsWith("bad-store: ")));
    await ctx.close();
  });

  await check("no error reached the console", async () => {
    expect(consoleErrors.length === 0, consoleErrors.slice(0, 10).join("\n"));
  });
} finally {
  await browser.close();
  srv.kill();
  clearTimeout(killer);
}

for (const [label, lines] of pageLogs) {
  fs.writeFileSync(path.join(outDir, `console-${label.replace(/[^A-Za-z0-9-]+/g, "-")}.txt`), lines.join("\n") + "\n");
}
fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("figures " + JSON.stringify(figures));
const passed = results.filter((r) => r.ok).length, failed = results.length - passed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

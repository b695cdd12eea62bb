// The data folder in the browser lives in IndexedDB: what the game saved outlasts a reload.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { WEB_BUILD, launchBrowser, openGame } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

let server, browser;
// Ends a run at 24 s, past the main menu of a cold start and the banner tutorial's delay after it.
const QUIT_SCRIPT = '{"t":24,"quit":true}\n';
before(async () => {
  server = await startServer(WEB_BUILD, {
    "/scripts/quit.jsonl": (req, res) => {
      res.writeHead(200, { "Content-Type": "application/jsonl" });
      res.end(QUIT_SCRIPT);
    },
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// The preference file as IndexedDB holds it (IDBFS keeps one record a path), as text; null until then.
function storedPrefs(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const open = indexedDB.open("/data");
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains("FILE_DATA")) return resolve(null);
          const get = db.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/prefs.json");
          get.onsuccess = () => resolve(get.result?.contents ? new TextDecoder().decode(get.result.contents) : null);
          get.onerror = () => resolve(null);
        };
      }),
  );
}

async function waitForStoredPrefs(page, match) {
  for (;;) {
    const text = await storedPrefs(page);
    if (text && match(text)) return JSON.parse(text);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

test("a reload keeps the preferences", { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const first = await openGame(context, server.url, { scene: "House", seed: "3" });
  const spawn = await first.waitForTrace((l) => l.ev === "spawn");
  assert.strictEqual(spawn.index, 0, "a fresh data folder starts at the first spawn point");
  // Each match moves the stored spawn point on; the save reaches IndexedDB.
  const saved = await waitForStoredPrefs(first.page, (text) => text.includes("PlayerSpawnIndex"));
  assert.strictEqual(saved.values.PlayerSpawnIndex.int, 1);
  await first.page.reload();
  const next = await first.waitForTrace((l) => l.ev === "spawn" && l !== spawn);
  assert.strictEqual(next.index, 1, "the reloaded page read the saved spawn point");
  const again = await waitForStoredPrefs(first.page, (text) => JSON.parse(text).values.PlayerSpawnIndex.int === 2);
  assert.strictEqual(again.values.PlayerSpawnIndex.int, 2);
  await context.close();
});

// The centre of the banner tutorial's "x", in CSS pixels of a page at device pixel ratio 1: the
// tutorial frames a phone banner (320 x 50) half the screen wide at the top centre, and its "x"
// (1.6 by 0.42 of the banner's height, 28 pixels at least) hangs below the frame's right corner.
function tutorialHideButton(width, height) {
  const bannerWidth = Math.min(width, height * 1.8) * 0.5;
  const bannerHeight = (bannerWidth * 50) / 320;
  const size = Math.max(28, bannerHeight * 0.42);
  return { x: (width + bannerWidth) / 2 - size * 0.8, y: bannerHeight + size / 2 };
}

test("a reload keeps a finished banner tutorial finished", { timeout: 300000 }, async () => {
  const viewport = { width: 640, height: 360 };
  const context = await browser.newContext({ viewport, hasTouch: true });
  const first = await openGame(context, server.url, { seed: "3" });
  const firstMenu = await first.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "MainMenu");
  const shown = await first.waitForTrace((l) => l.ev === "banner_hide" && l.what === "tutorial_shown");
  const button = tutorialHideButton(viewport.width, viewport.height);
  await first.page.touchscreen.tap(button.x, button.y);
  await first.waitForTrace((l) => l.ev === "banner_hide" && l.what === "tutorial_completed", 30000);
  const saved = await waitForStoredPrefs(first.page, (text) => text.includes("BannerTutorial"));
  assert.strictEqual(saved.values.BannerTutorial.int, 1);

  // The page loaded again, this time with a script that ends the run once the tutorial's time
  // has passed.
  await first.page.close();
  const second = await openGame(context, server.url, { seed: "3", input: "scripts/quit.jsonl" });
  const menu = await second.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "MainMenu");
  const quit = await second.waitForTrace((l) => l.ev === "quit");
  assert.ok(quit.t - menu.t > shown.t - firstMenu.t + 0.5, "the run lasted past the tutorial's delay after the menu");
  assert.ok(!second.trace.some((l) => l.ev === "banner_hide"), "the tutorial did not come back");
  await context.close();
});

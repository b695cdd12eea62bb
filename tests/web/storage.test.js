// The data folder in the browser lives in IndexedDB: what the game saved outlasts a reload.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { WEB_BUILD, launchBrowser, openGame } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

let server, browser;
before(async () => {
  server = await startServer(WEB_BUILD);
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

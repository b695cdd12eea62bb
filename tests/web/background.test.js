// Work that has a thread of its own on the desktop runs on the main loop in the page.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { WEB_BUILD, DATA_FOLDER, launchBrowser, openGame } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

const demo = fs.readFileSync(path.join(__dirname, "../../assets/demo/demo.jsonl"));
let server, browser;
before(async () => {
  server = await startServer(WEB_BUILD, {
    "/scripts/demo.jsonl": (req, res) => {
      res.writeHead(200, { "Content-Type": "application/jsonl" });
      res.end(demo);
    },
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test("the analytics package's dependency check completes, and its events are written", { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, server.url, { seed: "1", input: "scripts/demo.jsonl", fast: "1" });
  await game.waitForTrace((l) => l.ev === "analytics" && l.screen === "Gameplay");
  const text = await game.readGameFile(DATA_FOLDER + "/analytics/firebase.jsonl");
  assert.ok(text, "the package wrote its file");
  const events = text.trim().split("\n").map((line) => JSON.parse(line).event);
  assert.deepStrictEqual(events.slice(0, 4), ["set_log_level", "app_started", "MainMenu", "MainMenu_PlayBtn"]);
  assert.ok(events.includes("Gameplay"), events.join(", "));
  assert.ok(!game.console.some((line) => line.includes("thread")), "no thread was asked for");
  await context.close();
});

test("a main loop that stops answering is reported once it is back", { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, server.url, { verbose: "1" });
  await game.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "Splash");
  await game.waitForTrace((l) => l.frame >= 30);
  // Six seconds without a frame: the page's main thread is kept busy.
  await game.page.evaluate(() => {
    const end = performance.now() + 6000;
    while (performance.now() < end);
  });
  const stalled = await game.waitForConsole("ANRSupervisor: the main thread has not answered for");
  assert.match(stalled, /has not answered for \d+\.\d s \(frame \d+\)/);
  await game.waitForConsole("ANRSupervisor: the main thread answers again");
  await context.close();
});

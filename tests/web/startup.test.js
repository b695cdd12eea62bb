// A cold start in the browser: the splash, then the main menu.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame, servedGame } = require("./support/GamePage");

const served = servedGame();

test("a cold start shows the splash, then the main menu", { timeout: 300000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 960, height: 540 } });
  const game = await openGame(context, served.server.url);
  const splash = await game.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "Splash");
  assert.strictEqual(splash.index, 0);
  assert.strictEqual(splash.frame, 1);
  const menu = await game.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "MainMenu");
  assert.ok(menu.t > splash.t, "the menu comes after the splash");
  const scenes = game.trace.filter((l) => l.ev === "scene_loaded").map((l) => l.scene);
  assert.deepStrictEqual(scenes, ["Splash", "MainMenu"]);
  await context.close();
});

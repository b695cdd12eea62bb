// Scripted matches in the browser: fast runs repeat their trace, and the match is drawn.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const { WEB_BUILD, launchBrowser, openGame, withoutTimings } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

const script = fs.readFileSync(path.join(__dirname, "scripts/match.jsonl"));
let server, browser;
before(async () => {
  server = await startServer(WEB_BUILD, {
    "/scripts/match.jsonl": (req, res) => {
      res.writeHead(200, { "Content-Type": "application/jsonl" });
      res.end(script);
    },
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function fastMatch() {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, server.url, {
    scene: "House",
    seed: "7",
    input: "scripts/match.jsonl",
    fast: "1",
  });
  const quit = await game.waitForTrace((l) => l.ev === "quit");
  // The run's teardown follows its last line; the page stays free of errors after it.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await context.close();
  return { game, quit };
}

test("a scripted fast match repeats its trace exactly", { timeout: 300000 }, async () => {
  const first = await fastMatch();
  const second = await fastMatch();
  assert.strictEqual(first.quit.reason, "application");
  const lines = first.game.trace;
  if (process.env.DUMP) fs.writeFileSync(process.env.DUMP, first.game.lines.join("\n") + "\n");
  const loaded = lines.filter((l) => l.ev === "scene_loaded").map((l) => l.scene);
  assert.deepStrictEqual(loaded, ["House"]);
  assert.ok(lines.some((l) => l.ev === "spawn"), "the player spawned");
  assert.ok(lines.some((l) => l.ev === "player"), "the player moved");
  assert.ok(first.quit.t >= 12, "the script ran to its end");
  assert.deepStrictEqual(withoutTimings(second.game.lines), withoutTimings(first.game.lines));
  const errors = first.game.console.filter((l) => l.startsWith("page error") || l.startsWith("Aborted("));
  assert.deepStrictEqual(errors, [], "the page ends the run without errors");
});

// Counts the distinct colours of a PNG, decoded by the browser itself.
async function distinctColours(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return colours.size;
  }, png.toString("base64"));
}

test("a screenshot of a match is not blank", { timeout: 300000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, server.url, { scene: "House", seed: "7" });
  await game.waitForTrace((l) => l.ev === "spawn");
  // A few drawn frames later the level and its interface are on the canvas.
  await game.waitForTrace((l) => l.ev === "hide_score");
  const png = await game.page.locator("#canvas").screenshot();
  const blank = await context.newPage();
  const colours = await distinctColours(blank, png);
  assert.ok(colours > 50, `the match shows ${colours} colours`);
  await context.close();
});

// Page options that name files (input, ad-sim, services): a bad one is refused with a message on
// the page, as the command line refuses a bad file.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { WEB_BUILD, launchBrowser, openGame } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

let server, browser;
before(async () => {
  server = await startServer(WEB_BUILD, {
    "/options/bad-services.json": (req, res) => {
      res.writeHead(200, { "Content-Type": "application/json" });
      res.end('{"bogus": true}');
    },
  });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const cases = [
  // Refused by the page: the game is not even loaded.
  {
    query: { services: "javascript:alert(1)" },
    message: /^The page option services=javascript:alert\(1\) is not an http or https address\.$/,
    loads: false,
  },
  { query: { input: "" }, message: /^The page option input= names no file\.$/, loads: false },
  {
    query: { "ad-sim": "options/missing.json" },
    message: /^The page option ad-sim=options\/missing\.json could not be read from http:\/\/127\.0\.0\.1:\d+\/options\/missing\.json: the server answered 404$/,
    loads: true,
  },
  // Refused by the game, as on the command line.
  {
    query: { services: "options/bad-services.json" },
    message: /^hideout: bad service settings: \/tmp\/services\.json: bogus: unknown member$/,
    loads: true,
  },
];

for (const c of cases) {
  test(`page options ${JSON.stringify(c.query)} are refused on the page`, { timeout: 300000 }, async () => {
    const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
    const loaded = [];
    context.on("request", (request) => loaded.push(new URL(request.url()).pathname));
    const game = await openGame(context, server.url, c.query);
    const status = game.page.locator("#status");
    await status.filter({ hasText: c.message }).waitFor({ timeout: 240000 });
    assert.match(await status.textContent(), c.message);
    assert.ok(await game.page.locator("#loading").isVisible(), "the message stands on the page");
    assert.strictEqual(loaded.includes("/hideout.js"), c.loads);
    assert.ok(!game.trace.some((l) => l.ev === "scene_loaded"), "no scene was loaded");
    await context.close();
  });
}

// Links in the browser open in a new tab, and only when the browser lets one open: a popup it
// blocks (no tap or click just before) is a link not opened.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { WEB_BUILD, launchBrowser, openGame } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");

const DEVELOPER_PAGE = "https://store.hideout.invalid/store/apps/dev?id=hideout-games"; // the shipped one

function answer(type, body) {
  return (req, res) => {
    res.writeHead(200, { "Content-Type": type });
    res.end(body);
  };
}

let server, browser;
before(async () => {
  server = await startServer(WEB_BUILD, {
    // No advertisement covers the menu.
    "/links/ad-sim.json": answer(
      "application/json",
      JSON.stringify({ "*": { interstitial: { fill: 0 }, rewarded: { fill: 0 }, appopen: { fill: 0 } } }),
    ),
    // A scripted tap is no user's: the browser blocks the tab it asks for.
    "/links/tap.jsonl": answer("application/jsonl", '{"t":2,"tap":"MoreGamesButton"}\n'),
  });
  browser = await launchBrowser({ blockPopups: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test("a blocked tab is a link not opened; a click opens the link in a new tab", { timeout: 300000 }, async () => {
  // 960x540 CSS pixels: the interface's 1920x1080 layout at half size.
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  const game = await openGame(context, server.url, {
    scene: "MainMenu",
    "ad-sim": "links/ad-sim.json",
    input: "links/tap.jsonl",
    verbose: "1",
  });
  const asked = await game.waitForTrace((l) => l.ev === "ad_request" && l.kind === "open_link");
  assert.strictEqual(asked.link, DEVELOPER_PAGE);
  await game.waitForConsole("the browser blocked the new tab");
  await game.waitForTrace((l) => l.frame > asked.frame + 5);
  assert.ok(!game.trace.some((l) => l.ev === "link_opened"), "a blocked tab is not traced as opened");

  // The More Games button, right of the bottom row (+360, -360 from the centre at half size).
  // The tab asks for the link (and finds no such host: nothing leaves the machine).
  const asks = [];
  context.on("request", (request) => asks.push(request));
  const popup = game.page.waitForEvent("popup");
  await game.page.mouse.click(480 + 180, 270 + 180);
  const tab = await popup;
  const opened = await game.waitForTrace((l) => l.ev === "link_opened");
  assert.strictEqual(opened.url, DEVELOPER_PAGE);
  await game.waitFor(() => asks.find((r) => r.url() === DEVELOPER_PAGE && r.frame().page() === tab), 30000);
  await context.close();
});

// The application pause and focus follow the page: hidden and shown, blurred and focused.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame, servedGame } = require("./support/GamePage");

const served = servedGame();

// Headless Chromium keeps every page visible (a background tab, a minimised window and a frozen
// page all still read "visible"), so the page is given the state a background tab has and the
// event the browser fires with it.
function setVisibility(page, hidden) {
  return page.evaluate((isHidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => isHidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (isHidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a hidden page pauses the game at once and a shown one resumes it", { timeout: 300000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 640, height: 360 } });
  // From the cold start: the advertising layer that hears the resume starts with the splash.
  const game = await openGame(context, served.server.url, { seed: "3" });
  await game.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "MainMenu");
  assert.ok(!game.trace.some((l) => l.ev === "app_pause"), "a page shown from the start is not resumed");

  await setVisibility(game.page, true);
  // Traced from the browser's event itself: a hidden tab gets no frames to wait for.
  const paused = game.trace.find((l) => l.ev === "app_pause");
  assert.ok(paused, "the pause is traced as the page is hidden");
  assert.strictEqual(paused.paused, true);
  await setVisibility(game.page, true);
  assert.strictEqual(game.trace.filter((l) => l.ev === "app_pause").length, 1, "a second hidden notice is no new pause");

  await setVisibility(game.page, false);
  const resumed = await game.waitForTrace((l) => l.ev === "app_pause" && l.paused === false);
  assert.ok(resumed.frame >= paused.frame);
  // The resume is what the advertising layer hears: it asks for an app-open advertisement.
  const appOpen = await game.waitForTrace((l) => l.ev === "ad_decision" && l.kind === "app_open");
  assert.ok(appOpen.t >= resumed.t);
  await context.close();
});

test("the page's focus reaches the game as the application focus", { timeout: 300000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, served.server.url, { scene: "House", seed: "3" });
  await game.waitForTrace((l) => l.ev === "spawn");
  // The browser's real blur and focus: another page brought to the front, and back.
  const cdp = await context.newCDPSession(game.page);
  await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: false });
  const other = await context.newPage();
  await other.bringToFront();
  const lost = await game.waitForTrace((l) => l.ev === "app_focus" && l.focused === false);
  await game.page.bringToFront();
  const back = await game.waitForTrace((l) => l.ev === "app_focus" && l.focused === true);
  assert.ok(back.frame >= lost.frame);
  assert.ok(!game.trace.some((l) => l.ev === "app_pause"), "a page behind another window is not paused: it is still shown");
  await context.close();
});

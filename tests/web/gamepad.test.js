// A gamepad in the browser: the Gamepad API's "standard" pad reaches the match through SDL.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame, servedGame } = require("./support/GamePage");

const served = servedGame();

// Chromium has no gamepad of its own here and no DevTools hook to add one, so the page gets a
// pad through the Gamepad API as a plugged-in one appears there: in navigator.getGamepads(),
// announced by "gamepadconnected". Buttons and axes follow the "standard" layout.
function installPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: false, mapping: "standard",
                timestamp: 0, axes: [0, 0, 0, 0], buttons };
  navigator.getGamepads = () => [pad.connected ? pad : null, null, null, null];
  const announce = (type) => {
    const event = new Event(type);
    Object.defineProperty(event, "gamepad", { value: pad });
    window.dispatchEvent(event);
  };
  window.testPad = {
    plug() { pad.connected = true; pad.timestamp = performance.now(); announce("gamepadconnected"); },
    unplug() { pad.connected = false; announce("gamepaddisconnected"); },
    axis(index, value) { pad.axes[index] = value; pad.timestamp = performance.now(); },
    button(index, down) {
      Object.assign(buttons[index], { pressed: down, touched: down, value: down ? 1 : 0 });
      pad.timestamp = performance.now();
    },
  };
}

// The standard layout's buttons and axes.
const B_BUTTON = 1, START = 9, LEFT_Y = 1;

test("a standard gamepad walks the character, pauses with Start and resumes with B", { timeout: 300000 }, async () => {
  const context = await served.browser.newContext({ viewport: { width: 960, height: 540 } });
  await context.addInitScript(installPad);
  const game = await openGame(context, served.server.url, { scene: "House", seed: "3" });
  const spawn = await game.waitForTrace((l) => l.ev === "spawn");
  await game.waitForTrace((l) => l.ev === "player" && l.t >= 1);
  const pad = (fn, ...args) => game.page.evaluate(([name, values]) => window.testPad[name](...values), [fn, args]);
  const press = async (button) => {
    await pad("button", button, true);
    await game.page.waitForTimeout(150);
    await pad("button", button, false);
    await game.page.waitForTimeout(150);
  };
  await pad("plug");

  // The left stick pushed up walks forward. A stick passes through the values in between, and
  // SDL takes an axis's first reading for where it rests.
  for (const y of [-0.2, -0.5, -0.8, -1]) {
    await pad("axis", LEFT_Y, y);
    await game.page.waitForTimeout(50);
  }
  const from = game.trace.length;
  await game.waitForTrace((l) => l.ev === "player" && game.trace.indexOf(l) > from + 1);
  await pad("axis", LEFT_Y, 0);
  const walked = game.trace.filter((l) => l.ev === "player").at(-1);
  const [x0, , z0] = spawn.player;
  const [x1, , z1] = walked.position;
  assert.ok(Math.hypot(x1 - x0, z1 - z0) > 1, `the stick walked the character to ${walked.position}`);

  await press(START);
  await game.waitForTrace((l) => l.ev === "panel_shown" && l.panel === "PauseMenu", 30000);
  await press(B_BUTTON);
  await game.waitForTrace((l) => l.ev === "analytics" && l.screen === "Gameplay_ResumeBtn", 30000);

  // Unplugged, the pad presses nothing.
  await pad("unplug");
  await game.page.waitForTimeout(200);
  await press(START);
  await game.page.waitForTimeout(500);
  assert.strictEqual(game.trace.filter((l) => l.ev === "panel_shown" && l.panel === "PauseMenu").length, 1);
  await context.close();
});

// Touch in the browser: the page's touch events reach the game as fingers, several at once.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const { openGame, servedGame } = require("./support/GamePage");

const served = servedGame();

// Presses, moves and releases touch points through the browser's own touch input.
class Touches {
  constructor(cdp) {
    this.cdp = cdp;
    this.points = new Map();
  }
  send(type) {
    const touchPoints = [...this.points].map(([id, [x, y]]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 }));
    return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }
  down(id, x, y) {
    this.points.set(id, [x, y]);
    return this.send("touchStart");
  }
  move(id, x, y) {
    this.points.set(id, [x, y]);
    return this.send("touchMove");
  }
  up(id) {
    this.points.delete(id);
    return this.send("touchEnd");
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test("two fingers at once: the joystick walks while the trackpad turns the camera", { timeout: 300000 }, async () => {
  // 1280x720 CSS pixels: the interface's 1920x1080 layout at two thirds.
  const context = await served.browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true, isMobile: false });
  const game = await openGame(context, served.server.url, { scene: "House", seed: "3" });
  const spawn = await game.waitForTrace((l) => l.ev === "spawn");
  await game.waitForTrace((l) => l.ev === "player" && l.t >= 1);
  const touches = new Touches(await context.newCDPSession(game.page));

  // The joystick's ring, bottom left, then the free screen on the right.
  await touches.down(1, 173, 553);
  await touches.down(2, 900, 300);
  for (let i = 1; i <= 10; i++) {
    await touches.move(1, 173, 553 - 8 * i);
    await touches.move(2, 900 + 20 * i, 300);
    await pause(50);
  }
  // Both held: the character keeps walking while the camera has turned.
  const walking = game.trace.length;
  await game.waitForTrace((l) => l.ev === "player" && game.trace.indexOf(l) >= walking);
  await touches.up(2);
  await touches.up(1);

  const orbit = await game.waitForTrace((l) => l.ev === "camera_orbit");
  assert.ok(orbit.turned, "the trackpad finger turned the camera");
  assert.ok(Math.abs(orbit.horizontal) > 1, `turned by ${orbit.horizontal} degrees`);
  const moved = game.trace.filter((l) => l.ev === "player").at(-1);
  const [x0, , z0] = spawn.player;
  const [x1, , z1] = moved.position;
  assert.ok(Math.hypot(x1 - x0, z1 - z0) > 0.5, `the joystick finger walked the character to ${moved.position}`);
  await context.close();
});

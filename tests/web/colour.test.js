// The browser draws a known frame in the desktop's colours: the same seeded match frame from the
// web build (WebGL 2) and from the desktop program's offscreen renderer, pixel by pixel.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { openGame, servedGame } = require("./support/GamePage");

const ROOT = path.resolve(__dirname, "../..");
const DESKTOP = process.env.HIDEOUT_DESKTOP || path.join(ROOT, "build/asan/src/hideout");
const SIZE = { width: 640, height: 360 };
const AT = "1.0"; // seconds into the match, a fixed-step frame in both

const served = servedGame();

// The desktop program's screenshot of the frame, as PNG bytes.
function desktopFrame(scene) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "hideout-colour-"));
  try {
    const shot = path.join(dir, "desktop.png");
    const run = spawnSync(DESKTOP, ["--headless", "--scene", scene, "--seed", "7", "--size", `${SIZE.width}x${SIZE.height}`,
                                    "--screenshot", shot, "--at", AT, "--seconds", AT, "--data-dir", path.join(dir, "data")],
                          { cwd: ROOT, encoding: "utf8",
                            env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy", ASAN_OPTIONS: "detect_leaks=0" } });
    assert.strictEqual(run.status, 0, run.stderr);
    return fs.readFileSync(shot);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The page's screenshot of the same frame: the game's own --screenshot, taken in a fast=1 run so
// that it is the same fixed step, read back from the page's file system.
async function webFrame(context, scene) {
  await context.addInitScript(([at]) => {
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: (value) => {
        module = value;
        if (value && Array.isArray(value.arguments) && !value.arguments.includes("--screenshot=/tmp/web.png"))
          value.arguments.push("--screenshot=/tmp/web.png", "--at=" + at);
      },
    });
  }, [AT]);
  const game = await openGame(context, served.server.url, { scene, seed: "7", fast: "1" });
  // Written whole under its name (a temporary file renamed).
  await game.page.waitForFunction(() => Module.FS.analyzePath("/tmp/web.png").exists, null, { timeout: 120000 });
  const bytes = await game.page.evaluate(() => Array.from(Module.FS.readFile("/tmp/web.png")));
  return { page: game.page, png: Buffer.from(bytes) };
}

// Per-pixel differences of two PNGs of one size, decoded by the browser.
function compare(page, a, b) {
  return page.evaluate(async ([first, second]) => {
    async function pixels(base64) {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d", { colorSpace: "srgb" });
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    }
    const p = await pixels(first), q = await pixels(second);
    if (p.width !== q.width || p.height !== q.height) return { size: [p.width, p.height, q.width, q.height] };
    const sum = [0, 0, 0], signed = [0, 0, 0];
    let far = 0;
    const n = p.width * p.height;
    for (let i = 0; i < p.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = q.data[i + c] - p.data[i + c];
        sum[c] += Math.abs(d);
        signed[c] += d;
        worst = Math.max(worst, Math.abs(d));
      }
      if (worst > 24) far++;
    }
    return { mean: sum.map((s) => s / n), bias: signed.map((s) => s / n), far: far / n };
  }, [a.toString("base64"), b.toString("base64")]);
}

// A match (the lit level drawn linear into the sRGB target, then encoded out to the canvas), the
// splash and the main menu (the interface, drawn straight in sRGB). The rasterisers differ (Mesa's
// llvmpipe on the desktop, SwiftShader in Chromium) along edges only; a colour off by its sRGB
// curve, once too often or not at all, moves every pixel by tens of levels.
for (const scene of ["House", "MainMenu", "Splash"]) {
  test(`a ${scene} frame in the browser has the desktop's colours`, { timeout: 300000 }, async (t) => {
    if (!fs.existsSync(DESKTOP)) return t.skip("no desktop program at " + DESKTOP + " (HIDEOUT_DESKTOP names another)");
    const desktop = desktopFrame(scene);
    const context = await served.browser.newContext({ viewport: SIZE });
    const web = await webFrame(context, scene);
    const diff = await compare(web.page, desktop, web.png);
    if (process.env.DUMP) {
      fs.writeFileSync(`${process.env.DUMP}-${scene}-desktop.png`, desktop);
      fs.writeFileSync(`${process.env.DUMP}-${scene}-web.png`, web.png);
    }
    assert.ok(!diff.size, `the frames differ in size: ${diff.size}`);
    const report = JSON.stringify(diff);
    for (let c = 0; c < 3; c++) {
      assert.ok(diff.mean[c] < 1.5, `channel ${c} differs by ${diff.mean[c]} levels on average: ${report}`);
      assert.ok(Math.abs(diff.bias[c]) < 1, `channel ${c} is shifted by ${diff.bias[c]} levels: ${report}`);
    }
    assert.ok(diff.far < 0.005, `${(100 * diff.far).toFixed(2)} % of the pixels are far off: ${report}`);
    await context.close();
  });
}

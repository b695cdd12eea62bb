#!/usr/bin/env node
// The web build's budget figures, one "name value" line each for scripts/bench's table:
//   web_download_gzip_MiB     the files the page fetches, each gzip-compressed as a server would
//   web_first_splash_frame_s  page load (navigation start) to the first splash frame on screen,
//                             the median of three cold loads
//   web_match_s               a 120-s fast=1 scripted match in the page, from its first frame to its quit
//   native_match_s            the same seed and script in the native headless program
//   web_native_same_trace     1 when both traces agree line for line (request times aside)
// Usage: node bench/web/budget.js [path/to/native/hideout]; build/web must hold a web build.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawnSync } = require("node:child_process");
const { WEB_BUILD, launchBrowser, openGame, withoutTimings } = require("../../tests/web/support/GamePage");
const { startServer } = require("../../tests/web/support/StaticServer");

const ROOT = path.resolve(__dirname, "../..");
const SCRIPT = path.join(__dirname, "match120.jsonl");
const SCENE = "House";
const SEED = "7";

// Marks, in the page's own clock, the first trace line, the frame after it and the quit.
function markFrames() {
  const marks = (window.benchMarks = {});
  const log = console.log;
  console.log = function (text, ...rest) {
    if (typeof text === "string" && text.startsWith('{"t":')) {
      if (marks.first === undefined) {
        marks.first = performance.now();
        // The frame that traced it is on screen once the next animation frame begins.
        requestAnimationFrame(() => (marks.firstFrame = performance.now()));
      }
      if (text.includes('"ev":"quit"')) marks.quit = performance.now();
    }
    return log.call(this, text, ...rest);
  };
}

async function downloadSize(browser, server) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const files = new Set();
  context.on("response", (response) => {
    const url = new URL(response.url());
    if (url.origin + "/" === server.url) files.add(url.pathname === "/" ? "/index.html" : url.pathname);
  });
  const game = await openGame(context, server.url, {});
  await game.waitForTrace((l) => l.ev === "scene_loaded");
  await context.close();
  let bytes = 0;
  for (const file of files) {
    const local = path.join(WEB_BUILD, file);
    if (fs.existsSync(local)) bytes += zlib.gzipSync(fs.readFileSync(local)).length;
  }
  return { bytes, files: [...files].sort() };
}

async function firstSplashFrame(browser, server) {
  const times = [];
  for (let i = 0; i < 3; i++) {
    const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
    await context.addInitScript(markFrames);
    const game = await openGame(context, server.url, {});
    await game.waitForTrace((l) => l.ev === "scene_loaded" && l.scene === "Splash");
    await game.page.waitForFunction(() => window.benchMarks.firstFrame !== undefined);
    times.push(await game.page.evaluate(() => window.benchMarks.firstFrame / 1000));
    await context.close();
  }
  times.sort((a, b) => a - b);
  return times[1];
}

async function webMatch(browser, server) {
  const context = await browser.newContext({ viewport: { width: 960, height: 540 } });
  await context.addInitScript(markFrames);
  const game = await openGame(context, server.url, { scene: SCENE, seed: SEED, input: "bench/match120.jsonl", fast: "1" });
  await game.waitForTrace((l) => l.ev === "quit", 600000);
  const marks = await game.page.evaluate(() => window.benchMarks);
  await context.close();
  return { seconds: (marks.quit - marks.first) / 1000, lines: game.lines };
}

function nativeMatch(program) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "hideout-budget-"));
  const trace = path.join(dir, "trace.jsonl");
  const start = process.hrtime.bigint();
  const run = spawnSync(program, ["--headless", "--scene", SCENE, "--seed", SEED, "--input", SCRIPT, "--trace", trace,
                                  "--data-dir", path.join(dir, "data")], { cwd: ROOT, encoding: "utf8" });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  const lines = run.status === 0 ? fs.readFileSync(trace, "utf8").split("\n").filter(Boolean) : null;
  fs.rmSync(dir, { recursive: true, force: true });
  if (run.status !== 0) console.error("native run failed: " + (run.stderr || "").trim());
  return { seconds, lines };
}

async function main() {
  const program = path.resolve(process.argv[2] || path.join(ROOT, "build/release/src/hideout"));
  if (!fs.existsSync(path.join(WEB_BUILD, "hideout.wasm"))) {
    console.error("no web build in " + WEB_BUILD + " (scripts/web --build-only)");
    process.exit(1);
  }
  const script = fs.readFileSync(SCRIPT);
  const server = await startServer(WEB_BUILD, {
    "/bench/match120.jsonl": (req, res) => {
      res.writeHead(200, { "Content-Type": "application/jsonl" });
      res.end(script);
    },
  });
  const browser = await launchBrowser();
  try {
    const size = await downloadSize(browser, server);
    console.error("page files: " + size.files.join(" "));
    console.log("web_download_gzip_MiB " + (size.bytes / 1048576).toFixed(2));
    console.log("web_first_splash_frame_s " + (await firstSplashFrame(browser, server)).toFixed(2));
    const web = await webMatch(browser, server);
    console.log("web_match_s " + web.seconds.toFixed(2));
    if (fs.existsSync(program)) {
      const native = nativeMatch(program);
      console.log("native_match_s " + native.seconds.toFixed(2));
      if (native.lines) {
        const a = withoutTimings(native.lines), b = withoutTimings(web.lines);
        const differ = a.findIndex((line, i) => line !== b[i]);
        if (differ >= 0) console.error(`the traces part at line ${differ + 1}:\n  native ${a[differ]}\n  web    ${b[differ]}`);
        console.log("web_native_same_trace " + (differ < 0 && a.length === b.length ? 1 : 0));
      }
    } else {
      console.error("no native program at " + program + ": the native match is not measured");
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

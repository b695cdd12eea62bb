// Headless Chromium (Debian's) with the web build open in a page, its trace read from the console.
"use strict";
const path = require("node:path");
const { before, after } = require("node:test");
const { chromium } = require("playwright-core");
const { startServer } = require("./StaticServer");

const WEB_BUILD = path.resolve(__dirname, "../../../build/web");

// `blockPopups`: the browser's popup blocker stays on (Playwright turns it off by default), so a
// new tab opens only after a tap or a click.
async function launchBrowser({ blockPopups = false } = {}) {
  const args = [
    // Nothing the pages ask for leaves the machine: every host but loopback is unknown.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    // WebGL 2 on the CPU: headless Chromium has no GPU here.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
  ];
  // Playwright gives Chromium a fresh profile folder and, as root, --no-sandbox of its own.
  const ignoreDefaultArgs = blockPopups ? ["--disable-popup-blocking"] : [];
  return chromium.launch({ executablePath: "/usr/bin/chromium", headless: true, args, ignoreDefaultArgs });
}

// The page's trace lines as parsed objects, in order, and a way to wait for one.
class GamePage {
  constructor(page) {
    this.page = page;
    this.trace = []; // parsed
    this.lines = []; // as written
    this.console = [];
    this.waiters = [];
    page.on("console", (message) => {
      const text = message.text();
      this.console.push(text);
      const line = traceLine(text);
      if (line) {
        this.trace.push(line);
        this.lines.push(text);
      }
      this.waiters = this.waiters.filter((check) => !check());
    });
    page.on("pageerror", (error) => this.console.push("page error: " + error.message));
  }

  // Resolves with the first trace line that `match` accepts (seen already or to come).
  waitForTrace(match, timeoutMs = 240000) {
    return this.waitFor(() => this.trace.find(match), timeoutMs);
  }

  // Resolves with the first console line that holds `text`.
  waitForConsole(text, timeoutMs = 240000) {
    return this.waitFor(() => this.console.find((line) => line.includes(text)), timeoutMs);
  }

  waitFor(find, timeoutMs) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error("not seen in time; the console ends with:\n" + this.console.slice(-15).join("\n")));
      }, timeoutMs);
      const check = () => {
        const found = find();
        if (found === undefined) return false;
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }

  // A file of the game's file system (the data folder lives there), as text; null when missing.
  readGameFile(file) {
    return this.page.evaluate((name) => {
      try {
        return Module.FS.readFile(name, { encoding: "utf8" });
      } catch {
        return null;
      }
    }, file);
  }
}

// A console line that is a trace line, parsed; null otherwise.
function traceLine(text) {
  if (!text.startsWith("{")) return null;
  try {
    const line = JSON.parse(text);
    return typeof line.ev === "string" ? line : null;
  } catch {
    return null;
  }
}

// The data folder the page gives the game (kept in IndexedDB).
const DATA_FOLDER = "/data";

// Opens the game with the page options in `query` ({scene, seed, input, ad-sim, services, fast, trace}).
async function openGame(context, baseUrl, query = {}) {
  const page = await context.newPage();
  const game = new GamePage(page);
  const search = new URLSearchParams({ trace: "console", ...query });
  await page.goto(baseUrl + "index.html?" + search.toString());
  return game;
}

// Trace lines as written, without the request times that depend on the wall clock.
function withoutTimings(lines) {
  return lines.map((line) => line.replace(/"ms":[0-9]*/g, ""));
}

// The web build served on loopback and a browser, started before a file's tests and closed after
// them: `served.server.url`, `served.browser`.
function servedGame() {
  const served = {};
  before(async () => {
    served.server = await startServer(WEB_BUILD);
    served.browser = await launchBrowser();
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.close();
  });
  return served;
}

module.exports = { WEB_BUILD, DATA_FOLDER, launchBrowser, openGame, servedGame, withoutTimings };

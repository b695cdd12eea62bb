// Outside services in the browser: the game's web requests go through fetch to a catalogue server
// on loopback (cpp-httplib, as in the C++ tests), and a request the browser refuses is traced as one.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { WEB_BUILD, launchBrowser, openGame, withoutTimings } = require("./support/GamePage");
const { startServer } = require("./support/StaticServer");
const { startFileServer } = require("./support/FileServer");

const DEVELOPER = "5823233598373440563"; // the shipped developer id: the catalogue's apps are its own
const PICTURE = fs.readFileSync(path.join(__dirname, "../../assets/icon.png"));

// The page's own routes: the service settings of a test and a script that ends the run.
const routes = {};
let server, browser, folder;
before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), "hideout-catalogue-"));
  server = await startServer(WEB_BUILD, routes);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

function answer(type, body) {
  return (req, res) => {
    res.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
    res.end(body);
  };
}
routes["/scripts/quit.jsonl"] = answer("application/jsonl", '{"t":4,"quit":true}\n');

// A catalogue of two apps with pictures, in a folder of its own, served by the file server;
// `padding` adds that many bytes of spaces to the catalogue.
async function catalogueServer(name, options, padding = 0) {
  const root = path.join(folder, name);
  fs.mkdirSync(path.join(root, "catalogue"), { recursive: true });
  fs.mkdirSync(path.join(root, "pics"), { recursive: true });
  fs.writeFileSync(path.join(root, "pics/app.png"), PICTURE);
  const catalogue = await startFileServer(root, options);
  const app = (title, id) => ({ StoreID: DEVELOPER, AppTitle: title, IconUrl: catalogue.url + "pics/app.png", Id: id });
  fs.writeFileSync(
    path.join(root, "catalogue/apps.json"),
    JSON.stringify({
      "AppsList-Android": [app("Rooftop Runner", "com.maker.rooftop"), app("Garden Paint", "com.maker.garden")],
      "AppsList-iOS": [],
    }) + " ".repeat(padding),
  );
  // Only the catalogue is configured; the advertising configuration and videos are none.
  routes[`/${name}/services.json`] = answer(
    "application/json",
    JSON.stringify({ jsonLink: "", crossPromoDescriptorUrl: catalogue.url + "catalogue/apps.json", videoDescriptorUrl: "" }),
  );
  return catalogue;
}

// A fast run of the menus against the settings at `services`, to its scripted end.
async function fastRun(services) {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const game = await openGame(context, server.url, { seed: "5", services, input: "scripts/quit.jsonl", fast: "1" });
  await game.waitForTrace((l) => l.ev === "quit");
  await context.close();
  return game;
}

test("a catalogue served on loopback reaches the in-house banner through fetch, and a fast run repeats", { timeout: 300000 }, async () => {
  const catalogue = await catalogueServer("open", { cors: true });
  try {
    const first = await fastRun("open/services.json");
    const requests = first.trace.filter((l) => l.ev === "web_request" && l.host === "127.0.0.1");
    const fetched = requests.find((l) => l.path === "/catalogue/apps.json");
    assert.ok(fetched, "the catalogue was requested: " + JSON.stringify(requests));
    assert.strictEqual(fetched.status, 200);
    assert.strictEqual(fetched.error, undefined);
    assert.ok(fetched.bytes > 100, `${fetched.bytes} bytes of catalogue`);
    const pictures = requests.filter((l) => l.path === "/pics/app.png");
    assert.ok(pictures.length > 0, "the pictures were downloaded");
    for (const p of pictures) assert.deepStrictEqual([p.status, p.bytes, p.error], [200, PICTURE.length, undefined]);
    const cached = first.trace.filter((l) => l.ev === "crosspromo" && l.what === "cached" && l.why === "picture");
    assert.ok(cached.length > 0, "the pictures were written into the data folder");
    const banner = first.trace.find((l) => l.ev === "crosspromo" && l.slot === "TopBanner" && l.what === "shown");
    assert.ok(banner, "the in-house top banner was shown");
    assert.strictEqual(banner.why, "picture");
    assert.strictEqual(banner.app, "com.maker.rooftop");
    // Each answer arrives on the frame after its request, so the run repeats line for line.
    const second = await fastRun("open/services.json");
    assert.deepStrictEqual(withoutTimings(second.lines), withoutTimings(first.lines));
  } finally {
    await catalogue.close();
  }
});

// Requests that fail: the browser refuses what a server without the CORS header answers, and a
// body past its cap (1 MiB for a catalogue) is stopped and kept from the game.
const failures = [
  { name: "closed", cors: false, padding: 0, status: 0, error: /^the browser refused the request or could not reach the server/ },
  { name: "huge", cors: true, padding: 1 << 20, status: 200, error: /^the body is larger than 1048576 bytes$/ },
];
for (const f of failures) {
  test(`a catalogue that fails (${f.name}) is an error in web_request`, { timeout: 300000 }, async () => {
    const catalogue = await catalogueServer(f.name, { cors: f.cors }, f.padding);
    try {
      const game = await fastRun(`${f.name}/services.json`);
      const fetched = game.trace.find((l) => l.ev === "web_request" && l.path === "/catalogue/apps.json");
      assert.ok(fetched, "the catalogue was requested");
      assert.strictEqual(fetched.status, f.status);
      assert.match(fetched.error, f.error);
      assert.ok(fetched.bytes <= 1 << 20, `${fetched.bytes} bytes kept`);
      assert.ok(!game.trace.some((l) => l.ev === "crosspromo" && l.what === "shown"), "nothing was shown from it");
    } finally {
      await catalogue.close();
    }
  });
}

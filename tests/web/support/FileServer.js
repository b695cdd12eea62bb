// The browser tests' file server on 127.0.0.1: tests/web/server (cpp-httplib), which
// scripts/web-test builds into build/web-test-server. It serves a folder, with the CORS header or
// without it, and ends when its input closes.
"use strict";
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const readline = require("node:readline");

const PROGRAM = path.resolve(__dirname, "../../../build/web-test-server/file-server");

// Serves `folder`; `cors` lets pages of every origin read the answers.
function startFileServer(folder, { cors = false } = {}) {
  if (!fs.existsSync(PROGRAM)) throw new Error(PROGRAM + " is missing: scripts/web-test builds it");
  const child = spawn(PROGRAM, [...(cors ? ["--cors"] : []), folder], { stdio: ["pipe", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    child.once("error", reject);
    child.once("exit", (code) => reject(new Error("the file server ended with " + code + " before it listened")));
    readline.createInterface({ input: child.stdout }).once("line", (url) => {
      child.removeAllListeners("exit");
      resolve({
        url,
        close: () =>
          new Promise((done) => {
            if (child.exitCode !== null) return done();
            child.once("exit", done);
            child.stdin.end();
          }),
      });
    });
  });
}

module.exports = { startFileServer };

// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's weight and the time from navigation to the window's first
// paint in headless Chromium: the program (startup_probe, with the page's
// loader and files) against a minimal Qt window on the same page, built with
// the same toolchain, in alternating fresh browsers.
//
//   cmake --build build-web --target startup_probe minimal_window   (configured
//     with -DGEOMETRIE_BENCHMARKS=ON; bash tools/web release made build-web/page)
//   NODE_PATH=/var/cache/geometrie-web/puppeteer/node_modules \
//     node bench/web_first_paint.js build-web [ROUNDS]
//
// Each program prints "painted_ns=..." at its first full paint; the time is
// taken when the page's console shows that line.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const build = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 7);
const page = path.join(build, "page");

function filesOf(folder) {
    return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
        const full = path.join(folder, entry.name);
        return entry.isDirectory() ? filesOf(full) : [full];
    });
}

// What a first visit transfers, compressed as a web server would (gzip -9):
// the service worker fetches every file of the page.
function pageWeight() {
    let raw = 0;
    let compressed = 0;
    for (const file of filesOf(page)) {
        const bytes = fs.readFileSync(file);
        raw += bytes.length;
        compressed += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    return { raw, compressed };
}

// The page with another program in the place of geometrie.js/.wasm.
function pageWith(program, into) {
    fs.cpSync(page, into, { recursive: true });
    for (const extension of [".js", ".wasm"]) {
        fs.copyFileSync(path.join(build, "bench", program + extension), path.join(into, "geometrie" + extension));
    }
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

async function firstPaintMs(url) {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
    });
    try {
        const tab = await browser.newPage();
        await tab.setViewport({ width: 1024, height: 768 });
        const painted = new Promise((resolve) => {
            tab.on("console", (message) => {
                if (message.text().startsWith("painted_ns=")) {
                    resolve(Date.now());
                }
            });
        });
        const started = Date.now();
        await tab.goto(url);
        const end = await Promise.race([painted, new Promise((_, reject) => setTimeout(() => reject(new Error("no paint within 60 s: " + url)), 60000))]);
        return end - started;
    } finally {
        await browser.close();
    }
}

(async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "web-first-paint-"));
    pageWith("startup_probe", path.join(scratch, "program"));
    pageWith("minimal_window", path.join(scratch, "minimal"));
    const server = childProcess.spawn("python3", [path.join(__dirname, "..", "tools", "lib", "serve_page.py"), scratch, "0"],
                                      { stdio: ["ignore", "pipe", "ignore"] });
    const address = await new Promise((resolve) => server.stdout.once("data", (data) => resolve(String(data).trim())));
    try {
        const weight = pageWeight();
        console.log(`page: ${(weight.raw / 1048576).toFixed(1)} MiB, a first visit transfers ${(weight.compressed / 1048576).toFixed(1)} MiB compressed (gzip -9)`);
        const times = { program: [], minimal: [] };
        for (let round = 0; round < rounds; ++round) {
            for (const name of round % 2 === 0 ? ["program", "minimal"] : ["minimal", "program"]) {
                times[name].push(await firstPaintMs(address + name + "/"));
            }
        }
        const program = median(times.program);
        const minimal = median(times.minimal);
        console.log(`first paint, median of ${rounds}: program ${program} ms, minimal Qt window ${minimal} ms, ratio ${(program / minimal).toFixed(2)}`);
        console.log(`  program: ${times.program.join(" ")}\n  minimal: ${times.minimal.join(" ")}`);
    } finally {
        server.kill();
        fs.rmSync(scratch, { recursive: true, force: true });
    }
})().catch((error) => {
    console.error(error.message);
    process.exit(1);
});

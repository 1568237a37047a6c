// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a school hosts it, in headless Chromium against a server of
// the test's own (so that it can change files, fail, and cache): the
// teacher's lesson files beside the page (a changed text shows after a
// reload, a missing or broken one gives the program's box), the program
// compiled while it downloads, a release file that is missing or damaged,
// and two releases in a row that never mix, with the browser's HTTP cache
// holding the first one's files as fresh.
//
//   node hosting_e2e.js SCREENSHOT_FOLDER PAGE_FOLDER SOURCE_FOLDER
//
// PAGE_FOLDER is the released page (build-web/page); SOURCE_FOLDER the
// repository, whose packaging/WebServiceWorker.cmake writes the second
// release's service worker.
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");
const {
    Failure, check, sleep, poll, DESIGN, screenPixels, frameOnScreenshot, placeOnPage, centreOf, shoot: shootInto,
    clipboardText, setClipboardText, differingPixels, boxOverWindow,
} = require("./page_tools.js");

const [shots, pageFolder, sourceFolder] = process.argv.slice(2);
const shoot = (page, name) => shootInto(page, shots, name);
const LESSON_FILES = ["uvod.txt", "M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt", "obd.jpg", "troj.jpg", "lich.jpg", "kruz.jpg"];

const TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
    ".wasm": "application/wasm", ".txt": "text/plain", ".jpg": "image/jpeg", ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};

// A static server of one folder, which the test may switch; `answers`
// replaces a file's answer ({ status, type, body }), `cacheFor` marks the
// release's files as fresh for that many seconds.
function startServer() {
    const server = {
        folder: null, answers: {}, cacheFor: 0, requests: [],
    };
    server.http = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname.slice(1)) || "index.html";
        // The service worker's own fetches (its copy for offline) name it as
        // their referrer.
        server.requests.push({ name, byWorker: /service-worker\.js$/.test(request.headers.referer || ""), status: 200 });
        const answer = server.answers[name];
        if (answer) {
            response.writeHead(answer.status, { "Content-Type": answer.type });
            response.end(answer.body);
            return;
        }
        const file = path.join(server.folder, name);
        if (!file.startsWith(server.folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404, { "Content-Type": "text/html" });
            response.end("<html><body>404</body></html>");
            return;
        }
        // A validator, as every static server sends: the browser may then
        // check a kept copy instead of fetching it again.
        const stat = fs.statSync(file);
        const etag = '"' + stat.size + "-" + Math.floor(stat.mtimeMs) + '"';
        if (request.headers["if-none-match"] === etag) {
            server.requests[server.requests.length - 1].status = 304;
            response.writeHead(304, { ETag: etag });
            response.end();
            return;
        }
        const headers = { "Content-Type": TYPES[path.extname(name)] || "application/octet-stream", ETag: etag };
        const lesson = LESSON_FILES.includes(name);
        headers["Cache-Control"] = server.cacheFor > 0 && !lesson && name !== "service-worker.js" && name !== "index.html"
            ? "max-age=" + server.cacheFor : "no-cache";
        response.writeHead(200, headers);
        response.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => server.http.listen(0, "127.0.0.1", () => {
        server.url = "http://localhost:" + server.http.address().port + "/";
        resolve(server);
    }));
}

function copyFolder(from, to) {
    fs.cpSync(from, to, { recursive: true });
}

// The release marked in its JavaScript and its WebAssembly (a custom
// section), so that a page that mixed two releases shows it.
function markRelease(folder, mark) {
    fs.appendFileSync(path.join(folder, "geometrie.js"), "\n;self.geometrieRelease = " + JSON.stringify(mark) + ";\n");
    const name = Buffer.from("geometrie-release");
    const payload = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(mark)]);
    const wasm = path.join(folder, "geometrie.wasm");
    fs.appendFileSync(wasm, Buffer.concat([Buffer.from([0, payload.length]), payload]));
}

function writeServiceWorker(folder) {
    execFileSync("cmake", ["-DPAGE=" + folder, "-DTEMPLATE=" + path.join(sourceFolder, "web/service-worker.js.in"),
                           "-DCONTENT=" + LESSON_FILES.join(";"), "-P", path.join(sourceFolder, "packaging/WebServiceWorker.cmake")]);
}

async function openBrowser(profile) {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        userDataDir: profile,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--lang=cs-CZ"],
    });
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: "cs-CZ" });
    const log = [];
    page.on("console", (message) => log.push(message.type() + ": " + message.text()));
    page.on("pageerror", (error) => log.push("page error: " + (error.stack || error.message)));
    return { browser, page, log };
}

async function windowFrame(page) {
    return poll("the window's first paint", async () => {
        if (!(await page.evaluate(() => !document.getElementById("screen").hidden))) {
            return null;
        }
        const frame = frameOnScreenshot(await screenPixels(page), 1);
        return frame && frame.width > 400 ? frame : null;
    });
}

async function click(page, frame, rect) {
    const point = centreOf(placeOnPage(frame, rect));
    await page.mouse.click(point.x, point.y);
    await sleep(200);
}

// What Ctrl+C copies where the keys go: an error box copies itself.
async function boxText(page) {
    await setClipboardText(page, "(nothing copied)");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Control");
    return poll("the clipboard", async () => {
        const text = await clipboardText(page);
        return text !== "(nothing copied)" ? text : null;
    }, 3000).catch(() => "");
}

// The panel as it shows the rectangle's program fragment (M1.txt).
async function fragmentPanel(page) {
    const frame = await windowFrame(page);
    await sleep(500);
    await click(page, frame, DESIGN.fragments);
    await click(page, frame, DESIGN.triangle);
    await click(page, frame, DESIGN.rectangle);
    await sleep(500);
    return screenPixels(page, placeOnPage(frame, DESIGN.panel));
}

// Which release the page runs: its JavaScript's mark and its WebAssembly's.
async function releaseRunning(page) {
    return page.evaluate(() => {
        const sections = WebAssembly.Module.customSections(window.geometrie.wasmModule, "geometrie-release");
        return {
            script: self.geometrieRelease || null,
            program: sections.length ? new TextDecoder().decode(sections[0]) : null,
        };
    });
}

async function withBrowser(name, profile, body) {
    const { browser, page, log } = await openBrowser(profile);
    try {
        await body(page);
    } catch (error) {
        await shoot(page, name + "-failed").catch(() => {});
        error.message = name + ": " + error.message + "\n" + log.join("\n");
        throw error;
    } finally {
        await browser.close();
    }
}

async function lessonFiles(server, work) {
    const folder = path.join(work, "lessons");
    copyFolder(pageFolder, folder);
    server.folder = folder;
    await withBrowser("lessons", path.join(work, "profile-lessons"), async (page) => {
        const context = page.browser().defaultBrowserContext();
        await context.overridePermissions(server.url.replace(/\/$/, ""), ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
        await page.goto(server.url);
        const original = await fragmentPanel(page);
        check(await page.evaluate(() => window.geometrie.streamed === true), "the program was not compiled while it downloaded");
        const fetched = server.requests.filter((request) => request.name === "geometrie.wasm" && !request.byWorker).length;
        check(fetched === 1, "the page fetched the program " + fetched + " times");

        // The teacher's change shows after a reload.
        const m1 = path.join(folder, "M1.txt");
        fs.writeFileSync(m1, Buffer.concat([Buffer.from("ZMĚNA UČITELE\r\n", "latin1"), fs.readFileSync(m1)]));
        await page.reload();
        const changed = await fragmentPanel(page);
        await shoot(page, "lessons-1-changed");
        check(differingPixels(original, changed) > 100, "the teacher's changed M1.txt did not show after a reload");

        // A missing picture: the program's box when the circle is chosen,
        // one for each choice, and it goes on.
        fs.rmSync(path.join(folder, "kruz.jpg"));
        // A server's error page, and a server error, in place of lesson files.
        server.answers["M4.txt"] = { status: 200, type: "text/html", body: "<html><body><script>alert(1)</script>Chyba serveru</body></html>" };
        server.answers["M2.txt"] = { status: 500, type: "text/plain", body: "Internal Server Error" };
        await page.reload();
        const frame = await windowFrame(page);
        const calm = await screenPixels(page);
        // Ctrl+C with no box copies Qt's last copy again: whether a box
        // shows is read off the screen.
        const noBox = async (what) => check(!boxOverWindow(await screenPixels(page), calm, frame), what);
        await click(page, frame, DESIGN.circle);
        await sleep(500);
        await shoot(page, "lessons-2-missing-picture");
        check(boxOverWindow(await screenPixels(page), calm, frame), "no box over the window for the missing picture");
        let box = await boxText(page);
        check(box.includes('Cannot open file "/kruz.jpg". No such file or directory.'), "the box says " + JSON.stringify(box));
        await page.keyboard.press("Enter");
        await sleep(400);
        await noBox("a second box after OK");
        // The circle's fragment: M4.txt was an HTML page, which is no lesson.
        await click(page, frame, DESIGN.fragments);
        await click(page, frame, DESIGN.triangle);
        await sleep(400);
        box = await boxText(page);
        check(box.includes('Cannot open file "/M2.txt". No such file or directory.'), "a server error for M2.txt: the box says " + JSON.stringify(box));
        await page.keyboard.press("Enter");
        await sleep(400);
        await click(page, frame, DESIGN.rectangle);
        await sleep(300);
        await noBox("the rectangle's fragment raised a box");
        await click(page, frame, DESIGN.circle);
        await sleep(400);
        box = await boxText(page);
        check(box.includes("kruz.jpg"), "the circle's picture: the box says " + JSON.stringify(box));
        await page.keyboard.press("Enter");
        await sleep(400);
        if (boxOverWindow(await screenPixels(page), calm, frame)) {
            box = await boxText(page);
            check(box.includes('Cannot open file "/M4.txt"'), "an HTML page for M4.txt gave an unexpected box: " + JSON.stringify(box));
            await page.keyboard.press("Enter");
        }
        await shoot(page, "lessons-3-server-errors");
        delete server.answers["M4.txt"];
        delete server.answers["M2.txt"];
    });
}

// A release file missing or damaged: the page says in Czech that it could
// not load the program and offers to start it again.
async function brokenRelease(server, work) {
    for (const [name, damage] of [
        ["missing", (folder) => fs.rmSync(path.join(folder, "geometrie.wasm"))],
        ["damaged", (folder) => {
            const wasm = path.join(folder, "geometrie.wasm");
            fs.truncateSync(wasm, Math.floor(fs.statSync(wasm).size / 2));
        }],
    ]) {
        const folder = path.join(work, "broken-" + name);
        copyFolder(pageFolder, folder);
        damage(folder);
        server.folder = folder;
        await withBrowser("broken-" + name, path.join(work, "profile-broken-" + name), async (page) => {
            await page.goto(server.url);
            await poll("the page's message", () => page.evaluate(() =>
                !document.getElementById("message").hidden &&
                document.getElementById("message-title").textContent === "Program se nepodařilo načíst." &&
                !document.getElementById("restart").hidden), 30000);
            await shoot(page, "broken-" + name);
        });
    }
}

// Release A, visited, offline and back; then release B served, while the
// browser's HTTP cache holds A's files as fresh: every page runs one
// release whole, and the next visit runs B.
async function twoReleases(server, work) {
    const a = path.join(work, "release-a");
    const b = path.join(work, "release-b");
    copyFolder(pageFolder, a);
    markRelease(a, "A");
    writeServiceWorker(a);
    copyFolder(pageFolder, b);
    markRelease(b, "B");
    // What a pupil sees of B: its page's colour.
    fs.appendFileSync(path.join(b, "page.css"), "\nhtml, body { background: #2f6f4f; }\n");
    writeServiceWorker(b);
    server.cacheFor = 86400;
    server.folder = a;
    const profile = path.join(work, "profile-releases");
    await withBrowser("releases", profile, async (page) => {
        await page.goto(server.url);
        await windowFrame(page);
        check(JSON.stringify(await releaseRunning(page)) === JSON.stringify({ script: "A", program: "A" }),
              "the first visit runs " + JSON.stringify(await releaseRunning(page)));
        await poll("the service worker", () => page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
        await page.setOfflineMode(true);
        await page.reload();
        await windowFrame(page);
        check((await releaseRunning(page)).program === "A", "offline the page does not run A");
        await page.setOfflineMode(false);
        await page.reload();
        await windowFrame(page);

        server.folder = b;
        const seen = [];
        for (let visit = 0; visit < 3; visit++) {
            await page.goto(server.url);
            await windowFrame(page);
            const running = await releaseRunning(page);
            await shoot(page, "releases-visit-" + visit);
            check(running.script === running.program, "a page mixed two releases: " + JSON.stringify(running));
            seen.push(running.program);
            if (running.program === "B") {
                break;
            }
            // The new release's worker installs and takes over.
            // The browser looks for a new worker on each visit; the test
            // waits until the one it found has taken over or given up.
            await page.evaluate(() => navigator.serviceWorker.getRegistration().then(async (registration) => {
                await registration.update().catch(() => {});
                const worker = registration.installing || registration.waiting;
                if (worker) {
                    await new Promise((resolve) => {
                        const settled = () => (worker.state === "activated" || worker.state === "redundant") && resolve();
                        worker.addEventListener("statechange", settled);
                        settled();
                    });
                }
            }));
        }
        check(seen[seen.length - 1] === "B", "B never ran: " + seen.join(", "));
        console.log("  releases seen on the visits after B was served: " + seen.join(", "));

        // The teacher's change, the release unchanged, shows at the next
        // online visit.
        const before = await fragmentPanel(page);
        const m1 = path.join(b, "M1.txt");
        fs.writeFileSync(m1, Buffer.concat([Buffer.from("ZMĚNA UČITELE\r\n", "latin1"), fs.readFileSync(m1)]));
        await page.goto(server.url);
        const after = await fragmentPanel(page);
        check(differingPixels(before, after) > 100, "the teacher's change did not show at the next visit");
        check((await releaseRunning(page)).program === "B", "the teacher's change brought another release");
    });
    server.cacheFor = 0;
}

// The largest peak resident set (VmHWM, in MB) of the browser's renderers:
// the page's, with the program's memory in it.
function rendererPeakMegabytes(browser) {
    const parents = new Map();
    for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
        try {
            const stat = fs.readFileSync("/proc/" + pid + "/stat", "utf8");
            parents.set(pid, stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
        } catch (error) {
            // The process ended meanwhile.
        }
    }
    const root = String(browser.process().pid);
    const descends = (pid) => pid === root || (parents.has(pid) && pid !== "1" && descends(parents.get(pid)));
    let peak = 0;
    for (const pid of parents.keys()) {
        try {
            if (descends(pid) && fs.readFileSync("/proc/" + pid + "/cmdline", "utf8").includes("--type=renderer")) {
                const hwm = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync("/proc/" + pid + "/status", "utf8"));
                peak = Math.max(peak, hwm ? Number(hwm[1]) / 1024 : 0);
            }
        } catch (error) {
            // The process ended meanwhile.
        }
    }
    return peak;
}

// What the first visit transfers, file by file, as a static server with
// gzip -9 or brotli sends it, and the memory the page takes to its first
// paint, compiled while it downloads and, as a server with the wrong type
// for .wasm makes it, after. Figures printed, not judged: the goal is a
// benchmark's line.
async function weightAndMemory(server, work) {
    const folder = path.join(work, "weight");
    copyFolder(pageFolder, folder);
    server.folder = folder;
    const peaks = {};
    for (const [way, wrongType] of [["streamed", false], ["whole", true]]) {
        if (wrongType) {
            server.answers["geometrie.wasm"] = {
                status: 200, type: "application/octet-stream", body: fs.readFileSync(path.join(folder, "geometrie.wasm")),
            };
        }
        server.requests = [];
        await withBrowser("weight-" + way, path.join(work, "profile-weight-" + way), async (page) => {
            await page.goto(server.url);
            await windowFrame(page);
            check(await page.evaluate(() => window.geometrie.streamed) === !wrongType,
                  "the page did not take the " + way + " way");
            peaks[way] = rendererPeakMegabytes(page.browser());
            if (!wrongType) {
                // Until the service worker has its copy, which is part of the
                // first visit.
                await poll("the service worker", () => page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
                await sleep(1000);
                // Every full answer counts, the worker's too; a "304" costs
                // no file.
                const sent = server.requests.filter((request) => request.status === 200 &&
                    fs.existsSync(path.join(folder, request.name))).map((request) => request.name);
                let gzipTotal = 0;
                let brotliTotal = 0;
                console.log("  first visit, file by file, each answer in full (bytes: as stored, gzip -9, brotli):");
                for (const name of sent.sort()) {
                    const bytes = fs.readFileSync(path.join(folder, name));
                    const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
                    const brotli = zlib.brotliCompressSync(bytes, {
                        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
                    }).length;
                    gzipTotal += gzipped;
                    brotliTotal += brotli;
                    console.log("    " + name.padEnd(22) + String(bytes.length).padStart(10) + String(gzipped).padStart(10) + String(brotli).padStart(10));
                }
                const mb = (n) => (n / 1e6).toFixed(2) + " MB";
                console.log("  first visit: " + mb(gzipTotal) + " with gzip -9, " + mb(brotliTotal) + " with brotli (goal: at most 4.00 MB with gzip -9)");
            }
        });
        delete server.answers["geometrie.wasm"];
    }
    console.log("  renderer's peak memory at first paint: " + peaks.streamed.toFixed(0) + " MB compiled while downloading, " +
                peaks.whole.toFixed(0) + " MB compiled once whole");
}

(async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "geometrie-hosting-"));
    const server = await startServer();
    try {
        await lessonFiles(server, work);
        console.log("PASS: lesson files beside the page, a teacher's change, missing and broken files");
        await brokenRelease(server, work);
        console.log("PASS: a missing or damaged program file gives the page's message");
        await twoReleases(server, work);
        console.log("PASS: two releases in a row never mix");
        await weightAndMemory(server, work);
        console.log("PASS: the first visit's weight and the memory at start measured");
    } catch (error) {
        console.error("FAIL: " + (error instanceof Failure ? "" : "(" + error.constructor.name + ") ") + error.message);
        process.exitCode = 1;
    } finally {
        server.http.close();
        fs.rmSync(work, { recursive: true, force: true });
    }
})();

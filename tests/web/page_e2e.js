// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in headless Chromium, used as a pupil does: real clicks and
// keys on the program's canvas, results read through the clipboard (Ctrl+C,
// as a pupil copies them), screenshots of every step.
//
//   node page_e2e.js SCREENSHOT_FOLDER URL
//
// Needs puppeteer-core (NODE_PATH) and Debian's chromium. Exits 1 on the
// first failure, naming it.
"use strict";

const fs = require("fs");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [shots, url] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });

// The window: 800 x 600 outside, its client area 4 pixels right of and 26
// below the frame's corner (the title bar Qt draws in the browser), centred
// on the page as on a desktop.
const VIEWPORT = { width: 1024, height: 768 };
const OUTER = { width: 800, height: 600 };
const FRAME = { left: 4, top: 26 };
const CLIENT_LEFT = Math.floor(VIEWPORT.width / 2) - OUTER.width / 2 + FRAME.left;
const CLIENT_TOP = Math.floor(VIEWPORT.height / 2) - OUTER.height / 2 + FRAME.top;

// Places in the client area (left, top, width, height), as designed.
const RADIUS = [8, 520, 121, 21];
const SIDE_A = [8, 312, 121, 21];
const PERIMETER = [160, 474, 121, 21];
const AREA = [161, 520, 121, 21];
const CIRCLE = [176, 407, 75, 17];
const RECTANGLE = [176, 338, 75, 17];
const CALCULATE = [296, 520, 75, 25];
const PANEL = [296, 8, 488, 506];
const PICTURE = [8, 8, 273, 257];
const FRAGMENTS = [392, 528, 169, 17];
// The close button in the title bar Qt draws above the client area.
const CLOSE_BUTTON = [776, -19, 11, 11];

const CONVERSION_MESSAGE = "'abc' is not a valid floating point value.";

class Failure extends Error {}

function check(condition, message) {
    if (!condition) {
        throw new Failure(message);
    }
}

function centre(rect) {
    return { x: CLIENT_LEFT + rect[0] + Math.floor(rect[2] / 2), y: CLIENT_TOP + rect[1] + Math.floor(rect[3] / 2) };
}

function onPage(rect) {
    return { x: CLIENT_LEFT + rect[0], y: CLIENT_TOP + rect[1], width: rect[2], height: rect[3] };
}

async function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// The RGBA pixels of a region of the page as the screen shows it.
async function pixels(page, clip) {
    const png = await page.screenshot({ clip, encoding: "base64" });
    return page.evaluate(async (data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext("2d");
        context.drawImage(bitmap, 0, 0);
        return Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
    }, png);
}

// How many distinct colours a region shows: 1 for an empty area.
async function colours(page, rect) {
    const data = await pixels(page, onPage(rect));
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) {
        seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    }
    return seen.size;
}

async function poll(what, probe, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        const value = await probe();
        if (value) {
            return value;
        }
        if (Date.now() > end) {
            throw new Failure("timed out waiting for " + what);
        }
        await sleep(50);
    }
}

async function shoot(page, name) {
    await page.screenshot({ path: path.join(shots, name + ".png") });
}

async function click(page, rect) {
    const point = centre(rect);
    await page.mouse.click(point.x, point.y);
    await sleep(100);
}

async function key(page, ...keys) {
    for (const k of keys.slice(0, -1)) {
        await page.keyboard.down(k);
    }
    await page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) {
        await page.keyboard.up(k);
    }
    await sleep(100);
}

async function clipboard(page) {
    return page.evaluate(() => navigator.clipboard.readText());
}

async function setClipboard(page, text) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
}

// A field's text, as Ctrl+A, Ctrl+C copy it.
async function fieldText(page, rect) {
    await setClipboard(page, "(nothing copied)");
    await click(page, rect);
    await key(page, "Control", "KeyA");
    await key(page, "Control", "KeyC");
    return poll("the clipboard", async () => {
        const text = await clipboard(page);
        return text !== "(nothing copied)" ? text : null;
    }, 5000).catch(() => "(nothing copied)");
}

async function replaceField(page, rect, text) {
    await click(page, rect);
    await key(page, "Control", "KeyA");
    await page.keyboard.type(text);
    await sleep(100);
}

// The fields take only digits from the keyboard; other text comes through
// the clipboard, as pupils paste decimal and negative numbers.
async function pasteInto(page, rect, text) {
    await setClipboard(page, text);
    await click(page, rect);
    await key(page, "Control", "KeyA");
    await key(page, "Control", "KeyV");
    await sleep(300);
}

async function waitForWindow(page) {
    // The picture and the lesson panel drawn: the window has painted.
    await poll("the window's first paint", async () => (await colours(page, PICTURE)) > 8 && (await colours(page, PANEL)) > 2);
}

async function openBrowser(language) {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--lang=" + language, "--accept-lang=" + language, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--window-size=" + VIEWPORT.width + "," + VIEWPORT.height],
        env: { ...process.env, LANGUAGE: language.replace("-", "_") },
    });
    const context = browser.defaultBrowserContext();
    await context.overridePermissions(new URL(url).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await browser.newPage();
    await page.setViewport(VIEWPORT);
    // The browser's language as navigator.language tells it (the command
    // line's --lang alone does not reach it in headless Chromium).
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: language });
    const log = [];
    page.on("console", (message) => log.push(message.type() + ": " + message.text()));
    page.on("pageerror", (error) => log.push("page error: " + (error.stack || error.message)));
    return { browser, page, log };
}

// Circle r = 10 in the browser's language; the results read back.
async function circleResults(page) {
    await click(page, CIRCLE);
    await replaceField(page, RADIUS, "10");
    await click(page, CALCULATE);
    await sleep(300);
    return { perimeter: await fieldText(page, PERIMETER), area: await fieldText(page, AREA) };
}

async function scenarioLanguage(language, separator) {
    const { browser, page, log } = await openBrowser(language);
    try {
        await page.goto(url);
        check((await page.evaluate(() => navigator.language)).startsWith(language.slice(0, 2)),
              "the browser's language is not " + language);
        check((await page.title()) === "Výpočet obvodu a obsahu geometrických obrazců", "the page's title");
        await waitForWindow(page);
        await shoot(page, language + "-1-window");
        const results = await circleResults(page);
        await shoot(page, language + "-2-circle");
        check(results.perimeter === "62" + separator + "8318530717959",
              language + ": perimeter " + JSON.stringify(results.perimeter));
        check(results.area === "314" + separator + "159265358979", language + ": area " + JSON.stringify(results.area));
        return log;
    } catch (error) {
        await shoot(page, language + "-failed").catch(() => {});
        error.message += "\n" + log.join("\n");
        throw error;
    } finally {
        await browser.close();
    }
}

async function scenarioBoxPanelOffline() {
    const { browser, page, log } = await openBrowser("cs-CZ");
    try {
        await page.goto(url);
        await waitForWindow(page);

        // Not a number: one box with the conversion message; OK closes it and
        // the window computes again.
        await click(page, RECTANGLE);
        await pasteInto(page, SIDE_A, "abc");
        check((await fieldText(page, SIDE_A)) === "abc", "Ctrl+V did not paste into the field");
        await click(page, CALCULATE);
        // The box copies itself on Ctrl+C once it has the focus.
        let box = "";
        await poll("the error box", async () => {
            await setClipboard(page, "(nothing copied)");
            await key(page, "Control", "KeyC");
            box = await clipboard(page);
            return box.startsWith("-----");
        }).catch(() => {});
        await shoot(page, "cs-3-box");
        check(box.includes(CONVERSION_MESSAGE), "the box says " + JSON.stringify(box));
        await key(page, "Enter");
        await sleep(300);
        await shoot(page, "cs-4-box-closed");
        await pasteInto(page, SIDE_A, "2,5");
        await click(page, CALCULATE);
        await sleep(300);
        check((await fieldText(page, PERIMETER)) === "25", "after OK the window did not compute (a second box?)");

        // With the fragments check box, the shape chosen next brings its
        // fragment into the panel; the same choice without it does not.
        await click(page, CIRCLE);
        await sleep(300);
        const before = await pixels(page, onPage(PANEL));
        await click(page, FRAGMENTS);
        await click(page, RECTANGLE);
        await click(page, CIRCLE);
        await sleep(300);
        const after = await pixels(page, onPage(PANEL));
        check(before.some((value, i) => value !== after[i]), "the fragments check box left the panel as it was");
        await shoot(page, "cs-5-fragments");

        // Offline: the page and the program come from the browser's store.
        await poll("the service worker", () => page.evaluate(() => navigator.serviceWorker.controller !== null ||
            navigator.serviceWorker.ready.then(() => true)));
        await page.reload();
        await waitForWindow(page);
        await page.setOfflineMode(true);
        await page.reload();
        await waitForWindow(page);
        await shoot(page, "cs-6-offline");
        const results = await circleResults(page);
        check(results.perimeter === "62,8318530717959", "offline: perimeter " + JSON.stringify(results.perimeter));

        // Closing the window ends the program: the page says so and starts
        // it again on request.
        await click(page, CLOSE_BUTTON);
        await poll("the page's notice of the end", () => page.evaluate(() =>
            !document.getElementById("message").hidden &&
            document.getElementById("message-title").textContent === "Program Geometrie skončil."));
        await shoot(page, "cs-7-ended");
        await page.click("#restart");
        await waitForWindow(page);
        await shoot(page, "cs-8-restarted");
        return log;
    } catch (error) {
        await shoot(page, "cs-failed").catch(() => {});
        error.message += "\n" + log.join("\n");
        throw error;
    } finally {
        await browser.close();
    }
}

// A browser without WebAssembly, and one with JavaScript off: each gets its
// Czech message instead of a blank page.
async function scenarioCannotRun() {
    const cases = [
        { name: "no-webassembly", javaScript: true, says: "Tento prohlížeč program nespustí." },
        { name: "no-javascript", javaScript: false, says: "Program potřebuje JavaScript" },
    ];
    for (const { name, javaScript, says } of cases) {
        const { browser, page, log } = await openBrowser("cs-CZ");
        try {
            if (javaScript) {
                // As a browser that has none: the page's scripts see no WebAssembly.
                await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
            }
            await page.setJavaScriptEnabled(javaScript);
            await page.goto(url);
            await poll("the message", () => page.evaluate((text) => document.body.innerText.includes(text), says), 10000);
            await shoot(page, "cs-" + name);
        } catch (error) {
            await shoot(page, "cs-" + name + "-failed").catch(() => {});
            error.message = name + ": " + error.message + "\n" + log.join("\n");
            throw error;
        } finally {
            await browser.close();
        }
    }
}

(async () => {
    try {
        await scenarioLanguage("en-US", ".");
        console.log("PASS: English browser, point");
        await scenarioLanguage("cs-CZ", ",");
        console.log("PASS: Czech browser, comma");
        await scenarioBoxPanelOffline();
        console.log("PASS: error box, lesson panel, offline, end and restart");
        await scenarioCannotRun();
        console.log("PASS: a browser that cannot run it gets a message");
    } catch (error) {
        console.error("FAIL: " + error.message);
        process.exit(1);
    }
})();

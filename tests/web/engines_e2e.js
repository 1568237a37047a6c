// SPDX-License-Identifier: GPL-3.0-or-later
// The page in the other browser engines: Firefox (Debian's firefox-esr,
// driven over WebDriver BiDi by puppeteer-core) and WebKit, the engine of
// every iPad browser (WebKitGTK's MiniBrowser, driven over WebDriver). Each
// on the X display of the environment, where it draws with WebGL: the
// window shows, circle r = 10 computes in the browser's language, and an
// empty field gives one box that closes. What the program copies is read
// from the X clipboard.
//
//   node engines_e2e.js SCREENSHOT_FOLDER URL     (DISPLAY set)
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { Failure, check, sleep, poll, DESIGN, decodePng, frameOnScreenshot, placeOnPage, centreOf } =
    require("./page_tools.js");
const { openWebKit } = require("./webdriver_session.js");

const [shots, url] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });

function xClipboard() {
    try {
        return execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", timeout: 5000 });
    } catch (error) {
        return "";
    }
}

function setXClipboard(text) {
    // xclip stays behind to serve the selection: its output is not waited for.
    execFileSync("xclip", ["-i", "-selection", "clipboard"], { input: text, timeout: 5000, stdio: ["pipe", "ignore", "ignore"] });
}

async function pixels(page) {
    return decodePng(Buffer.from(await page.screenshot()));
}

async function shoot(page, name) {
    fs.writeFileSync(path.join(shots, name + ".png"), Buffer.from(await page.screenshot()));
}

async function windowFrame(page) {
    return poll("the window's first paint", async () => {
        const shot = await pixels(page);
        const frame = frameOnScreenshot(shot, 1);
        if (!frame || frame.width < 700) {
            return null;
        }
        // The picture painted: many colours where it lies.
        const picture = placeOnPage(frame, DESIGN.picture);
        const colours = new Set();
        for (let y = Math.round(picture.y); y < picture.y + picture.height; y += 3) {
            for (let x = Math.round(picture.x); x < picture.x + picture.width; x += 3) {
                const i = (y * shot.width + x) * 4;
                colours.add((shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2]);
            }
        }
        return colours.size > 8 ? frame : null;
    }, 60000);
}

async function click(page, frame, rect) {
    const point = centreOf(placeOnPage(frame, rect));
    await page.mouse.click(point.x, point.y);
    await sleep(200);
}

// "Control+KeyA": the modifiers held while the last key is pressed. The
// WebKit session takes the whole combination; puppeteer a key at a time.
async function press(page, combination) {
    if (page.keyboard.down) {
        const keys = combination.split("+");
        for (const k of keys.slice(0, -1)) {
            await page.keyboard.down(k);
        }
        await page.keyboard.press(keys[keys.length - 1]);
        for (const k of keys.slice(0, -1).reverse()) {
            await page.keyboard.up(k);
        }
    } else {
        await page.keyboard.press(combination);
    }
    await sleep(150);
}

// A field's text as Ctrl+A, Ctrl+C copy it.
async function fieldText(page, frame, rect) {
    setXClipboard("(nothing copied)");
    await click(page, frame, rect);
    await press(page, "Control+KeyA");
    await press(page, "Control+KeyC");
    return poll("the clipboard", async () => {
        const text = xClipboard();
        return text && text !== "(nothing copied)" ? text : null;
    }, 5000).catch(() => "(nothing copied)");
}

// The decimal separator follows the browser's language: a comma in Czech,
// a point in English (WebKitGTK takes the system's locale, and a machine
// without the Czech one gives it English).
async function scenario(name, page) {
    await page.goto(url);
    const frame = await windowFrame(page);
    const language = await page.evaluate(() => navigator.language);
    const separator = language.startsWith("cs") ? "," : ".";
    console.log("  " + name + ": language " + language);
    await shoot(page, name + "-1-window");

    await click(page, frame, DESIGN.circle);
    await click(page, frame, DESIGN.radius);
    await press(page, "Control+KeyA");
    await page.keyboard.type("10");
    await sleep(200);
    await click(page, frame, DESIGN.calculate);
    await sleep(300);
    await shoot(page, name + "-2-circle");
    const perimeter = await fieldText(page, frame, DESIGN.perimeter);
    check(perimeter === "62" + separator + "8318530717959", name + ": perimeter " + JSON.stringify(perimeter));
    const area = await fieldText(page, frame, DESIGN.area);
    check(area === "314" + separator + "159265358979", name + ": area " + JSON.stringify(area));

    // An empty field does not convert: one box, which Enter (as OK) closes.
    await click(page, frame, DESIGN.radius);
    await press(page, "Control+KeyA");
    await press(page, "Backspace");
    await click(page, frame, DESIGN.calculate);
    await sleep(500);
    setXClipboard("(nothing copied)");
    let box = "";
    await poll("the error box", async () => {
        await press(page, "Control+KeyC");
        box = xClipboard();
        return box.startsWith("-----");
    }, 10000).catch(() => {});
    await shoot(page, name + "-3-box");
    check(box.includes("'' is not a valid floating point value."), name + ": the box says " + JSON.stringify(box));
    await press(page, "Enter");
    await sleep(500);
    await shoot(page, name + "-4-box-closed");
    const after = frameOnScreenshot(await pixels(page), 1);
    check(after && Math.abs(after.width - frame.width) < 2 && Math.abs(after.height - frame.height) < 2,
          name + ": after OK the screen shows more than the window (a second box?)");
}

async function firefox(language) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "geometrie-firefox-"));
    const browser = await puppeteer.launch({
        browser: "firefox",
        executablePath: "/usr/bin/firefox-esr",
        headless: false,
        userDataDir: profile,
        extraPrefsFirefox: {
            "intl.accept_languages": language,
            "intl.locale.requested": language,
            // The program's copies reach the system's clipboard without a
            // prompt.
            "dom.events.testing.asyncClipboard": true,
        },
        defaultViewport: { width: 1024, height: 768 },
        args: ["--width=1100", "--height=900"],
        env: process.env,
    });
    try {
        const [page] = await browser.pages();
        await page.setViewport({ width: 1024, height: 768 });
        await scenario("firefox", page);
    } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

async function webkit() {
    const page = await openWebKit({ ...process.env, LANG: "cs_CZ.UTF-8", LANGUAGE: "cs" });
    try {
        await page.setSize(1060, 880);
        await scenario("webkit", page);
    } finally {
        await page.close();
    }
}

(async () => {
    try {
        await firefox("cs-CZ");
        console.log("PASS: Firefox");
        await webkit();
        console.log("PASS: WebKit");
    } catch (error) {
        console.error("FAIL: " + (error instanceof Failure ? "" : "(" + error.constructor.name + ") ") + error.message);
        process.exitCode = 1;
    }
})();

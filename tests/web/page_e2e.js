// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in headless Chromium on a desktop, used as a pupil does: real
// clicks and keys on the program's canvas, results read through the
// clipboard (Ctrl+C, as a pupil copies them), screenshots of every step.
// Besides the calculation in two languages, the error box, the lesson panel,
// the offline copy and the end: the page behaving as the desktop program
// does (modal boxes, the field's menu, zoom, the credit line, the window's
// frame and menu, the text sizes); and the page's own screens audited with
// axe-core against WCAG 2.1 AA.
//
//   node page_e2e.js SCREENSHOT_FOLDER URL
//
// Needs puppeteer-core and axe-core (NODE_PATH) and Debian's chromium. Exits 1 on the
// first failure, naming it.
"use strict";

const puppeteer = require("puppeteer-core");
const {
    Failure, check, sleep, poll, DESIGN, screenPixels, frameOnScreenshot, placeOnPage, centreOf,
    shoot: shootInto, clipboardText, setClipboardText, differingPixels, changedArea, menuEntries, inShot,
} = require("./page_tools.js");

const fs = require("fs");

const [shots, url] = process.argv.slice(2);
const VIEWPORT = { width: 1024, height: 768 };
const CONVERSION_MESSAGE = "'abc' is not a valid floating point value.";
// The desktop's hint (Linux, Tahoma 11 pixels in Qt's tool tip, border
// included), as measured under Xvfb.
const DESKTOP_HINT_HEIGHT = 17;

const shoot = (page, name) => shootInto(page, shots, name);

// Whether a region shows what an empty canvas shows, or more.
function inkIn(shot, place) {
    let ink = 0;
    for (let y = Math.round(place.y); y < place.y + place.height; y++) {
        for (let x = Math.round(place.x); x < place.x + place.width; x++) {
            const i = (y * shot.width + x) * 4;
            // Darker than the window's grey: text.
            if (shot.data[i] + shot.data[i + 1] + shot.data[i + 2] < 3 * 150) {
                ink++;
            }
        }
    }
    return ink;
}

async function coloursIn(page, place) {
    const shot = await screenPixels(page, place);
    const seen = new Set();
    for (let i = 0; i < shot.data.length; i += 4) {
        seen.add((shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2]);
    }
    return seen.size;
}

// The window's frame as the screenshot shows it, once it has painted its
// picture and panel.
// `scale`: the screenshot's pixels per page pixel (the browser's zoom).
async function windowFrame(page, scale = 1) {
    return poll("the window's first paint", async () => {
        if (!(await page.evaluate(() => !document.getElementById("screen").hidden))) {
            return null;
        }
        const frame = frameOnScreenshot(await screenPixels(page), scale);
        if (!frame || frame.width < 400) {
            return null;
        }
        return (await coloursIn(page, placeOnPage(frame, DESIGN.picture))) > 8 &&
               (await coloursIn(page, placeOnPage(frame, DESIGN.panel))) > 2 ? frame : null;
    });
}

async function click(page, frame, rect, options = {}) {
    const point = centreOf(placeOnPage(frame, rect));
    await page.mouse.click(point.x, point.y, options);
    await sleep(150);
}

async function key(page, ...keys) {
    for (const k of keys.slice(0, -1)) {
        await page.keyboard.down(k);
    }
    await page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) {
        await page.keyboard.up(k);
    }
    await sleep(120);
}

// A field's text, as Ctrl+A, Ctrl+C copy it.
async function fieldText(page, frame, rect) {
    await setClipboardText(page, "(nothing copied)");
    await click(page, frame, rect);
    await key(page, "Control", "KeyA");
    await key(page, "Control", "KeyC");
    return poll("the clipboard", async () => {
        const text = await clipboardText(page);
        return text !== "(nothing copied)" ? text : null;
    }, 5000).catch(() => "(nothing copied)");
}

async function replaceField(page, frame, rect, text) {
    await click(page, frame, rect);
    await key(page, "Control", "KeyA");
    await page.keyboard.type(text);
    await sleep(100);
}

// The fields take only digits from the keyboard; other text comes through
// the clipboard, as pupils paste decimal and negative numbers.
async function pasteInto(page, frame, rect, text) {
    await setClipboardText(page, text);
    await click(page, frame, rect);
    await key(page, "Control", "KeyA");
    await key(page, "Control", "KeyV");
    await sleep(300);
}

// What Ctrl+C copies where the keys go: an error box copies itself.
async function boxText(page) {
    await setClipboardText(page, "(nothing copied)");
    await key(page, "Control", "KeyC");
    return poll("the clipboard", async () => {
        const text = await clipboardText(page);
        return text !== "(nothing copied)" ? text : null;
    }, 3000).catch(() => "");
}

async function openBrowser(language, viewport = VIEWPORT) {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--lang=" + language, "--accept-lang=" + language, "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
               "--window-size=" + viewport.width + "," + viewport.height],
        env: { ...process.env, LANGUAGE: language.replace("-", "_") },
    });
    const context = browser.defaultBrowserContext();
    await context.overridePermissions(new URL(url).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await browser.newPage();
    await page.setViewport(viewport);
    // The browser's language as navigator.language tells it (the command
    // line's --lang alone does not reach it in headless Chromium).
    const session = await page.createCDPSession();
    await session.send("Emulation.setLocaleOverride", { locale: language });
    const log = [];
    page.on("console", (message) => log.push(message.type() + ": " + message.text()));
    page.on("pageerror", (error) => log.push("page error: " + (error.stack || error.message)));
    return { browser, page, session, log };
}

// GEOMETRIE_SCENARIOS (names, comma-separated) runs only those, for work on one.
const ONLY = (process.env.GEOMETRIE_SCENARIOS || "").split(",").filter(Boolean);

// Runs one scenario in a browser of its own; a failure names the scenario
// and carries the page's log and a screenshot.
async function scenario(name, language, body, viewport) {
    if (ONLY.length && !ONLY.includes(name)) {
        return;
    }
    const { browser, page, session, log } = await openBrowser(language, viewport);
    try {
        await body(page, session);
        console.log("PASS: " + name);
    } catch (error) {
        await shoot(page, name + "-failed").catch(() => {});
        error.message = name + ": " + error.message + "\n" + log.join("\n");
        throw error;
    } finally {
        await browser.close();
    }
}

// Circle r = 10 in the browser's language; the results read back.
async function circleResults(page, frame) {
    await click(page, frame, DESIGN.circle);
    await replaceField(page, frame, DESIGN.radius, "10");
    await click(page, frame, DESIGN.calculate);
    await sleep(300);
    return { perimeter: await fieldText(page, frame, DESIGN.perimeter), area: await fieldText(page, frame, DESIGN.area) };
}

async function language(page, name, separator) {
    await page.goto(url);
    check((await page.evaluate(() => navigator.language)).startsWith(name.slice(0, 2)),
          "the browser's language is not " + name);
    check((await page.title()) === "Výpočet obvodu a obsahu geometrických obrazců", "the page's title");
    const frame = await windowFrame(page);
    check(Math.abs(frame.width - DESIGN.outer.width) <= 1 && Math.abs(frame.height - DESIGN.outer.height) <= 1,
          "on a large page the window has its designed size, not " + frame.width + " x " + frame.height);
    await shoot(page, name + "-1-window");
    const results = await circleResults(page, frame);
    await shoot(page, name + "-2-circle");
    check(results.perimeter === "62" + separator + "8318530717959", "perimeter " + JSON.stringify(results.perimeter));
    check(results.area === "314" + separator + "159265358979", "area " + JSON.stringify(results.area));
    check(await page.evaluate(() => window.geometrie.streamed === true),
          "the program was not compiled while it downloaded");
}

// A box with the conversion message, raised by "abc" in side a.
async function raiseBox(page, frame) {
    await click(page, frame, DESIGN.rectangle);
    await pasteInto(page, frame, DESIGN.sideA, "abc");
    await click(page, frame, DESIGN.calculate);
    let box = "";
    await poll("the error box", async () => {
        box = await boxText(page);
        return box.startsWith("-----");
    }).catch(() => {});
    check(box.includes(CONVERSION_MESSAGE), "the box says " + JSON.stringify(box));
    return box;
}

async function boxPanelOffline(page) {
    await page.goto(url);
    let frame = await windowFrame(page);

    // Not a number: one box with the conversion message; OK closes it and
    // the window computes again.
    await raiseBox(page, frame);
    await shoot(page, "cs-3-box");
    await key(page, "Enter");
    await sleep(300);
    await shoot(page, "cs-4-box-closed");
    await pasteInto(page, frame, DESIGN.sideA, "2,5");
    await click(page, frame, DESIGN.calculate);
    await sleep(300);
    check((await fieldText(page, frame, DESIGN.perimeter)) === "25", "after OK the window did not compute (a second box?)");

    // With the fragments check box, the shape chosen next brings its
    // fragment into the panel; the same choice without it does not.
    await click(page, frame, DESIGN.circle);
    await sleep(300);
    const before = await screenPixels(page, placeOnPage(frame, DESIGN.panel));
    await click(page, frame, DESIGN.fragments);
    await click(page, frame, DESIGN.rectangle);
    await click(page, frame, DESIGN.circle);
    await sleep(300);
    const after = await screenPixels(page, placeOnPage(frame, DESIGN.panel));
    check(differingPixels(before, after) > 0, "the fragments check box left the panel as it was");
    await shoot(page, "cs-5-fragments");

    // Offline: the page and the program come from the browser's store.
    await poll("the service worker", () => page.evaluate(() => navigator.serviceWorker.controller !== null ||
        navigator.serviceWorker.ready.then(() => true)));
    await page.reload();
    frame = await windowFrame(page);
    await page.setOfflineMode(true);
    await page.reload();
    frame = await windowFrame(page);
    await shoot(page, "cs-6-offline");
    const results = await circleResults(page, frame);
    check(results.perimeter === "62,8318530717959", "offline: perimeter " + JSON.stringify(results.perimeter));
    await page.setOfflineMode(false);

    // Closing the window ends the program: the page says so and starts
    // it again on request.
    await click(page, frame, DESIGN.closeButton);
    await poll("the page's notice of the end", () => page.evaluate(() =>
        !document.getElementById("message").hidden &&
        document.getElementById("message-title").textContent === "Program Geometrie skončil."));
    await shoot(page, "cs-7-ended");
    await page.click("#restart");
    await windowFrame(page);
    await shoot(page, "cs-8-restarted");
}

// While a box is open the window under it takes no click, its frame
// included, and the box keeps the keyboard whatever was clicked.
async function modalBoxes(page) {
    await page.goto(url);
    const frame = await windowFrame(page);
    // The box stands over the panel: the panel's pixels tell whether one shows.
    const panel = await screenPixels(page, placeOnPage(frame, DESIGN.panel));
    await raiseBox(page, frame);
    await shoot(page, "modal-1-box");

    // The close and maximise buttons of the window under the box.
    await click(page, frame, DESIGN.closeButton);
    await sleep(300);
    check(await page.evaluate(() => document.getElementById("message").hidden),
          "the close button under the box ended the program");
    const maximise = [DESIGN.closeButton[0] - 16, DESIGN.closeButton[1], 11, 11];
    await click(page, frame, maximise);
    await sleep(300);
    const still = frameOnScreenshot(await screenPixels(page), 1);
    check(still && still.width < VIEWPORT.width - 10, "the maximise button under the box maximised the window");

    // Clicks on the page around the window, on the window, twice on
    // Výpočet: Enter still answers the box.
    await page.mouse.click(5, 5);
    await click(page, frame, DESIGN.panel);
    await click(page, frame, DESIGN.calculate, { count: 2 });
    await sleep(300);
    await shoot(page, "modal-2-clicked-around");
    check((await boxText(page)).includes(CONVERSION_MESSAGE), "after the clicks the box no longer has the keys");
    await key(page, "Enter");
    await sleep(400);
    await shoot(page, "modal-3-closed");
    check(differingPixels(panel, await screenPixels(page, placeOnPage(frame, DESIGN.panel))) === 0,
          "Enter did not close the box (or a second one opened)");
    check((await fieldText(page, frame, DESIGN.sideA)) === "abc", "the field lost its text");

    // A box's frame has no maximise button: a click just right of its
    // close button leaves it as it is.
    const without = await screenPixels(page);
    await click(page, frame, DESIGN.calculate);
    await sleep(500);
    const credit = placeOnPage(frame, DESIGN.credit);
    const box = changedArea(without, await screenPixels(page), [credit]);
    check(box, "no box opened");
    await page.mouse.click(box.right - 3, box.top + 12);
    await sleep(500);
    await shoot(page, "modal-4-box-frame");
    const after = changedArea(without, await screenPixels(page), [credit]);
    check(after && after.right - after.left === box.right - box.left && after.bottom - after.top === box.bottom - box.top,
          "a click beside the box's close button changed the box: " + JSON.stringify(box) + " -> " + JSON.stringify(after));
    await key(page, "Escape");
    await sleep(300);
}

// The field's menu pastes what the browser's clipboard holds; its fifth
// entry (after Zpět, Znovu, Vyjmout, Kopírovat) is Vložit.
async function menuPaste(page) {
    await page.goto(url);
    const frame = await windowFrame(page);
    await setClipboardText(page, "2,5");
    const field = centreOf(placeOnPage(frame, DESIGN.sideA));
    await click(page, frame, DESIGN.sideA);
    await key(page, "Control", "KeyA");
    await key(page, "Delete");
    const before = await screenPixels(page);
    await page.mouse.click(field.x, field.y, { button: "right" });
    await sleep(600);
    await shoot(page, "menu-1-open");
    const after = await screenPixels(page);
    // The field itself changes too (its focus), and the credit line.
    const menu = changedArea(before, after, [inShot(placeOnPage(frame, DESIGN.sideA), 1, 2), placeOnPage(frame, DESIGN.credit)]);
    check(menu && menu.bottom > menu.top + 40, "no menu opened under the right button");
    const lines = menuEntries(after, menu);
    check(lines.length >= 7, "the menu shows " + lines.length + " entries, not Qt's seven");
    await page.mouse.click(Math.round((menu.left + menu.right) / 2), Math.round(lines[4]));
    await sleep(600);
    await shoot(page, "menu-2-pasted");
    check((await fieldText(page, frame, DESIGN.sideA)) === "2,5", "the menu's Vložit did not paste the clipboard's 2,5");
}

// After a change of the browser's zoom the whole window is painted right,
// the panel included: its pixels equal those of a page opened at that zoom.
// Ctrl with the wheel is left to the browser, which zooms.
async function zoom(page, session) {
    const zoomed = { width: Math.round(VIEWPORT.width / 1.25), height: Math.round(VIEWPORT.height / 1.25), deviceScaleFactor: 1.25 };
    await page.goto(url);
    await windowFrame(page);
    await page.setViewport(zoomed);
    await sleep(1500);
    const frame = await windowFrame(page, zoomed.deviceScaleFactor);
    await shoot(page, "zoom-1-changed");
    const panel = placeOnPage(frame, DESIGN.panel);
    const changed = await screenPixels(page, panel);

    await page.goto("about:blank");
    await page.goto(url);
    const fresh = await windowFrame(page, zoomed.deviceScaleFactor);
    await shoot(page, "zoom-2-fresh");
    check(Math.abs(fresh.left - frame.left) < 1 && Math.abs(fresh.top - frame.top) < 1, "the window is elsewhere on a fresh page");
    const expected = await screenPixels(page, placeOnPage(fresh, DESIGN.panel));
    const differing = differingPixels(changed, expected);
    check(differing === 0, "after the zoom changed, " + differing + " pixels of the panel differ from a fresh page's");

    const point = centreOf(panel);
    const wheel = page.evaluate(() => new Promise((resolve) => {
        window.addEventListener("wheel", (event) => resolve(event.defaultPrevented), { once: true });
    }));
    await session.send("Input.dispatchMouseEvent", { type: "mouseWheel", x: point.x, y: point.y, deltaX: 0, deltaY: -100, modifiers: 2 });
    check((await wheel) === false, "the program kept Ctrl with the wheel from the browser");
}

// The credit line is drawn on and on; clicks on the window do not wipe it,
// and a maximised window shows it at its place.
async function creditLine(page) {
    await page.goto(url);
    let frame = await windowFrame(page);
    await sleep(3600);
    let credit = placeOnPage(frame, DESIGN.credit);
    const whole = inkIn(await screenPixels(page), credit);
    check(whole > 100, "the credit line shows no text (" + whole + " pixels of ink)");
    await shoot(page, "credit-1-whole");
    for (const rect of [DESIGN.sideA, DESIGN.calculate, DESIGN.fragments, DESIGN.fragments, DESIGN.rectangle]) {
        await click(page, frame, rect);
    }
    await click(page, frame, [300, -18, 10, 10]);
    await sleep(200);
    const afterClicks = inkIn(await screenPixels(page), credit);
    await shoot(page, "credit-2-after-clicks");
    check(afterClicks > whole * 0.8, "clicks wiped the credit line: " + whole + " pixels of ink before, " + afterClicks + " after");

    // Maximised: the line runs 50 pixels above the window's lower edge,
    // measured from the frame's top in the client area.
    await click(page, frame, [300, -18, 10, 10], { count: 2 });
    await sleep(3800);
    frame = frameOnScreenshot(await screenPixels(page), 1, true);
    await shoot(page, "credit-3-maximised");
    check(frame.width >= VIEWPORT.width - 2, "the double click did not maximise the window");
    credit = { x: frame.left, y: frame.top + DESIGN.frame.top + frame.height - 50, width: frame.width, height: 18 };
    check(inkIn(await screenPixels(page), credit) > 100, "the maximised window shows no credit line");
}

// The frame's buttons, double click and menu, as on the desktop.
async function windowFrameAndMenu(page) {
    await page.goto(url);
    const frame = await windowFrame(page);
    const title = [300, -18, 10, 10];

    // Minimised: the title bar alone; a click on it restores the window.
    const minimise = [DESIGN.closeButton[0] - 32, DESIGN.closeButton[1], 11, 11];
    await click(page, frame, minimise);
    await sleep(500);
    await shoot(page, "frame-1-minimised");
    const small = frameOnScreenshot(await screenPixels(page), 1);
    check(small && small.height < 40, "minimised, the window shows more than its title bar: " + JSON.stringify(small));
    await click(page, frame, title);
    await sleep(500);
    const restored = frameOnScreenshot(await screenPixels(page), 1);
    check(restored && Math.abs(restored.height - frame.height) <= 1, "a click on the title bar did not restore the window");

    // A double click on the title maximises and restores.
    await click(page, frame, title, { count: 2 });
    await sleep(500);
    const maximised = frameOnScreenshot(await screenPixels(page), 1, true);
    await shoot(page, "frame-2-maximised");
    check(maximised.width >= VIEWPORT.width - 2 && maximised.height >= VIEWPORT.height - 2,
          "a double click on the title did not maximise: " + JSON.stringify(maximised));
    await page.mouse.click(300, 10, { count: 2 });
    await sleep(500);
    const again = frameOnScreenshot(await screenPixels(page), 1);
    check(again && Math.abs(again.width - frame.width) <= 1, "a second double click did not restore the window");

    // The window menu from the frame's icon and from Alt+Space.
    for (const [how, open] of [
        ["icon", () => click(page, frame, [-2, -20, 12, 12])],
        ["alt-space", () => key(page, "Alt", "Space")],
    ]) {
        const before = await screenPixels(page);
        await open();
        await sleep(500);
        await shoot(page, "frame-3-menu-" + how);
        const after = await screenPixels(page);
        const credit = placeOnPage(frame, DESIGN.credit);
        let changed = 0;
        for (let y = 0; y < after.height; y++) {
            if (y >= credit.y && y < credit.y + credit.height) {
                continue;
            }
            for (let x = 0; x < after.width; x++) {
                const i = (y * after.width + x) * 4;
                if (after.data[i] !== before.data[i]) {
                    changed++;
                }
            }
        }
        check(changed > 3000, "no window menu opened from the " + how);
        await key(page, "Escape");
        await sleep(300);
    }
}

// Hints in the window's own text size, the desktop's.
async function textSizes(page) {
    await page.goto(url);
    const frame = await windowFrame(page);
    const field = centreOf(placeOnPage(frame, DESIGN.sideA));
    await page.mouse.move(field.x - 30, field.y);
    await sleep(200);
    const before = await screenPixels(page);
    await page.mouse.move(field.x, field.y);
    await sleep(200);
    await page.mouse.move(field.x + 2, field.y);
    await sleep(1000);
    await shoot(page, "text-1-hint");
    const after = await screenPixels(page);
    // Below the field: the hint, and nothing else but the credit line.
    const hint = changedArea(before, after, [{ x: 0, y: 0, width: after.width, height: field.y + 12 }, placeOnPage(frame, DESIGN.credit)]);
    check(hint, "no hint showed");
    const height = hint.bottom - hint.top + 1;
    check(Math.abs(height - DESKTOP_HINT_HEIGHT) <= 1, "the hint is " + height + " pixels high, the desktop's " + DESKTOP_HINT_HEIGHT);
}

// A browser without WebAssembly, and one with JavaScript off: each gets its
// Czech message instead of a blank page.
async function cannotRun() {
    const cases = [
        { name: "no-webassembly", javaScript: true, says: "Tento prohlížeč program nespustí." },
        { name: "no-javascript", javaScript: false, says: "Program potřebuje JavaScript" },
    ];
    for (const { name, javaScript, says } of cases) {
        await scenario("cs-" + name, "cs-CZ", async (page) => {
            if (javaScript) {
                // As a browser that has none: the page's scripts see no WebAssembly.
                await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
            }
            await page.setJavaScriptEnabled(javaScript);
            await page.goto(url);
            await poll("the message", () => page.evaluate((text) => document.body.innerText.includes(text), says), 10000);
            await shoot(page, "cs-" + name);
        });
    }
}

// The rules of WCAG 2.1 at levels A and AA that axe-core checks.
const WCAG_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

// What axe-core finds against WCAG 2.1 AA on the page as it stands: one
// line per rule broken, with the elements that break it.
async function accessibilityViolations(page) {
    await page.evaluate(fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8"));
    return page.evaluate(async (tags) => {
        const results = await globalThis.axe.run(document, { runOnly: { type: "tag", values: tags } });
        return results.violations.map((rule) =>
            rule.id + " (" + rule.impact + "): " + rule.nodes.map((node) => node.target.join(" ")).join(", "));
    }, WCAG_AA);
}

async function auditScreen(page, name) {
    await shoot(page, "audit-" + name);
    const violations = await accessibilityViolations(page);
    check(violations.length === 0, "the " + name + " screen breaks WCAG 2.1 AA:\n  " + violations.join("\n  "));
    console.log("axe-core, WCAG 2.1 AA, the " + name + " screen: no violations");
}

// The page's own screens read by a screen reader as text: axe-core finds
// nothing against WCAG 2.1 AA on the loading screen, the message that the
// browser cannot run the program, and the notice of the end; the progress
// bar and each message are named by their headings.
async function auditPageScreens() {
    await scenario("audit-loading", "cs-CZ", async (page, session) => {
        // A slow line keeps the loading screen up while it is audited.
        await session.send("Network.enable");
        await session.send("Network.emulateNetworkConditions",
                           { offline: false, latency: 100, downloadThroughput: 64 * 1024, uploadThroughput: 64 * 1024 });
        await page.goto(url);
        // The bar on the screen while the program's file arrives, not only
        // until its first bytes.
        await poll("the loading screen at 5 %", () => page.evaluate(() =>
            !document.getElementById("loading").hidden && document.getElementById("progress").value >= 5), 60000);
        const name = await page.evaluate(() => {
            const bar = document.getElementById("progress");
            return bar.labels.length ? bar.labels[0].textContent
                                     : document.getElementById(bar.getAttribute("aria-labelledby")).textContent;
        });
        check(name === "Načítání…", "the progress bar is named " + JSON.stringify(name));
        await auditScreen(page, "loading");
    });
    await scenario("audit-no-webassembly", "cs-CZ", async (page) => {
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
        await page.goto(url);
        await poll("the message", () => page.evaluate(() => !document.getElementById("message").hidden), 10000);
        await auditScreen(page, "message");
    });
    await scenario("audit-end", "cs-CZ", async (page) => {
        await page.goto(url);
        const frame = await windowFrame(page);
        await click(page, frame, DESIGN.closeButton);
        await poll("the page's notice of the end", () => page.evaluate(() =>
            !document.getElementById("message").hidden &&
            document.getElementById("message-title").textContent === "Program Geometrie skončil."));
        await auditScreen(page, "end");
    });
}

// --- The window for screen readers -------------------------------------------

const CAPTION = "Výpočet obvodu a obsahu geometrických obrazců";

// The browser's accessibility tree as a screen reader gets it, node by node:
// { role, name, value, description, and the states that are set }.
async function accessibilityTree(session) {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const plain = (property) => (property && property.value !== undefined ? property.value : undefined);
    return nodes.filter((node) => !node.ignored).map((node) => {
        const entry = {
            id: node.nodeId, parent: node.parentId, role: plain(node.role), name: plain(node.name) || "",
            value: plain(node.value), description: plain(node.description) || "",
        };
        for (const property of node.properties || []) {
            entry[property.name] = plain(property.value);
        }
        return entry;
    });
}

// The text a node holds: its descendants' text, in order.
function textUnder(tree, node) {
    const children = tree.filter((child) => child.parent === node.id);
    return children.map((child) => (child.role === "StaticText" ? child.name : textUnder(tree, child))).join("");
}

function nodeOf(tree, role, name) {
    return tree.find((node) => node.role === role && node.name === name);
}

// The element of the mirror that a screen reader knows by `label`, acted
// on as assistive technology acts (a click for activation, the focus).
async function actOnMirrored(page, label, how) {
    const done = await page.evaluate((wanted, action) => {
        const element = [...document.querySelectorAll("#geometrie-mirror [aria-label]")]
            .find((e) => e.getAttribute("aria-label") === wanted);
        if (!element) {
            return false;
        }
        action === "focus" ? element.focus() : element.click();
        return true;
    }, label, how);
    check(done, "no mirrored element named " + JSON.stringify(label));
    await sleep(200);
}

function focusedName(page) {
    return page.evaluate(() => {
        const active = document.activeElement;
        return active && active.closest("#geometrie-mirror") ? active.getAttribute("aria-label") || active.getAttribute("role") : "(" + (active ? active.tagName : "none") + ")";
    });
}

// The window after start-up, with the rectangle chosen: the controls the
// desktop's screen readers announce, with the same names and states.
const MIRRORED = [
    // role, name, states (absent: not set)
    ["region", CAPTION, {}],
    ["textbox", "Strana a", { disabled: false, readonly: false }],
    ["textbox", "Strana b", { disabled: false, readonly: false }],
    ["textbox", "Strana c", { disabled: true }],
    ["textbox", "Strana d", { disabled: true }],
    ["textbox", "Výška v", { disabled: true }],
    ["textbox", "Poloměr r", { disabled: true }],
    ["textbox", "Obvod", { disabled: false, readonly: true }],
    ["textbox", "Obsah", { disabled: false, readonly: true }],
    ["radiogroup", "Geometrické útvary", {}],
    ["radio", "Obdélník", { checked: "true" }],
    ["radio", "Trojúhelník", { checked: "false" }],
    ["radio", "Lichoběžník", { checked: "false" }],
    ["radio", "Kružnice", { checked: "false" }],
    ["button", "Výpočet", {}],
    ["button", "Zadání", {}],
    ["checkbox", "Zobrazit fragmenty programu", { checked: "false" }],
    ["checkbox", "Pokročilé řešení", { checked: "false" }],
    ["image", "Obdélník", {}],
];

function checkMirrored(tree, rows) {
    for (const [role, name, states] of rows) {
        const node = nodeOf(tree, role, name);
        check(node, "no " + role + " named " + JSON.stringify(name) + " in the accessibility tree");
        for (const [state, wanted] of Object.entries(states)) {
            const actual = typeof wanted === "boolean" ? !!node[state] : node[state];
            check(actual === wanted, role + " " + name + ": " + state + " is " + JSON.stringify(node[state]));
        }
    }
}

async function screenReader(page, session) {
    await page.goto(url);
    const frame = await windowFrame(page);
    await session.send("Accessibility.enable");
    let tree = await poll("the mirrored window", async () => {
        const t = await accessibilityTree(session);
        return nodeOf(t, "textbox", "Strana a") ? t : null;
    });
    const picture = placeOnPage(frame, DESIGN.picture);
    const before = await screenPixels(page, picture);
    await shoot(page, "screen-reader-1-window");
    // The mirror draws nothing: the window looks the same without it (but
    // for the credit line, which moves, and the focused field's caret).
    const window = { x: frame.left, y: frame.top, width: frame.width, height: frame.height };
    const withMirror = await screenPixels(page, window);
    await page.evaluate(() => document.getElementById("geometrie-mirror").remove());
    const withoutMirror = await screenPixels(page, window);
    const inWindow = (rect) => {
        const place = placeOnPage(frame, rect);
        return { x: place.x - frame.left, y: place.y - frame.top, width: place.width, height: place.height };
    };
    check(differingPixels(withMirror, withoutMirror, [inWindow(DESIGN.credit), inWindow(DESIGN.sideA)]) === 0,
          "the window looks different with the mirror");
    await poll("the mirror made anew after its loss", async () =>
        nodeOf(await accessibilityTree(session), "textbox", "Strana a"), 5000);
    checkMirrored(tree, MIRRORED);
    const violations = await accessibilityViolations(page);
    check(violations.length === 0, "the running window breaks WCAG 2.1 AA:\n  " + violations.join("\n  "));
    console.log("axe-core, WCAG 2.1 AA, the running window with its mirror: no violations");
    // The panel is a document holding the lesson; labels and the credit line
    // are no nodes of their own.
    const panel = tree.find((node) => node.role === "document");
    check(panel, "no document for the lesson panel");
    check(tree.filter((node) => node.role === "textbox").length === 8, "not eight text boxes");
    // The mirror is drawn nowhere: the canvas holds it as fallback content.
    check(await page.evaluate(() => document.getElementById("geometrie-mirror").parentElement.id === "qtcanvas"),
          "the mirror is not the canvas's fallback content");

    // Activated as a screen reader activates it, the triangle is chosen and
    // its picture shows.
    await actOnMirrored(page, "Trojúhelník", "click");
    tree = await poll("the triangle chosen", async () => {
        const t = await accessibilityTree(session);
        const radio = nodeOf(t, "radio", "Trojúhelník");
        return radio && radio.checked === "true" ? t : null;
    });
    checkMirrored(tree, [["radio", "Obdélník", { checked: "false" }], ["textbox", "Strana c", { disabled: false }],
                         ["textbox", "Výška v", { disabled: false }], ["image", "Trojúhelník", {}]]);
    await shoot(page, "screen-reader-2-triangle");
    check(differingPixels(before, await screenPixels(page, picture)) > 1000,
          "the triangle's picture does not show");

    // Tab, as the program takes it, moves the browser's focus through the
    // mirrored controls in the program's tab order.
    await actOnMirrored(page, "Strana a", "focus");
    const visited = [await focusedName(page)];
    const cycle = ["Strana a", "Strana b", "Strana c", "Trojúhelník", "Výpočet", "Výška v", "Obvod", "Obsah",
                   "document", "Zadání", "Zobrazit fragmenty programu", "Pokročilé řešení", "Strana a"];
    for (let i = 1; i < cycle.length; ++i) {
        await key(page, "Tab");
        visited.push(await poll("the focus after Tab", async () => {
            const name = await focusedName(page);
            return name !== visited[visited.length - 1] ? name : null;
        }, 3000).catch(() => visited[visited.length - 1]));
    }
    check(JSON.stringify(visited) === JSON.stringify(cycle), "Tab visited " + JSON.stringify(visited));

    // Circle r = 10 on the canvas: the results reach the tree at once.
    const results = await circleResults(page, frame);
    check(results.perimeter === "62,8318530717959", "perimeter " + JSON.stringify(results.perimeter));
    tree = await poll("the results in the tree", async () => {
        const t = await accessibilityTree(session);
        const perimeter = nodeOf(t, "textbox", "Obvod");
        return perimeter && perimeter.value === "62,8318530717959" ? t : null;
    }, 5000);
    check(nodeOf(tree, "textbox", "Obsah").value === "314,159265358979", "the area's node");
    await shoot(page, "screen-reader-3-circle");
    console.log("  the canvas's subtree in Chromium's accessibility tree after circle r = 10:");
    const canvas = tree.find((node) => node.role === "Canvas");
    const list = (node, depth) => {
        for (const child of tree.filter((c) => c.parent === node.id && c.role !== "StaticText" && c.role !== "InlineTextBox")) {
            const states = ["focused", "disabled", "readonly", "checked", "modal"].filter((state) => child[state] !== undefined &&
                child[state] !== false && child[state] !== "false").map((state) => state + (child[state] === true ? "" : "=" + child[state]));
            const value = child.role === "document" ? "(" + textUnder(tree, child).length + " characters)" : child.value;
            console.log("    " + "  ".repeat(depth) + [child.role, JSON.stringify(child.name), value !== undefined ? "value " + JSON.stringify(value) : "", states.join(" ")].filter(Boolean).join("  "));
            list(child, depth + 1);
        }
    };
    list(canvas, 0);

    // Typed into the focused mirrored field, keys reach the field: a
    // letter is refused with the notice, spoken as a status; digits go in.
    await actOnMirrored(page, "Poloměr r", "focus");
    check((await focusedName(page)) === "Poloměr r", "the radius's element has not the focus");
    await page.keyboard.type("x");
    tree = await poll("the refused-key notice as a status", async () => {
        const t = await accessibilityTree(session);
        return t.find((node) => node.role === "status" &&
                      textUnder(t, node).startsWith("Nepřijatelný znak. Sem lze psát jen číslice")) ? t : null;
    }, 5000);
    await shoot(page, "screen-reader-4-notice");
    await key(page, "Control", "KeyA");
    await page.keyboard.type("7");
    await poll("the typed radius in the tree", async () => {
        const node = nodeOf(await accessibilityTree(session), "textbox", "Poloměr r");
        return node && node.value === "7";
    }, 5000);
    // A value that assistive technology sets without keys (as Chromium's
    // set-value action does: the element's value, then an input event) is
    // typed into the field, under the same rule.
    await page.evaluate(() => {
        const field = document.activeElement;
        field.value += "5y";
        field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await poll("the inserted digit in the tree", async () => {
        const node = nodeOf(await accessibilityTree(session), "textbox", "Poloměr r");
        return node && node.value === "75";
    }, 5000);

    // The error box is an alert dialog described by its message, its OK
    // button focused; answered, it is gone.
    await actOnMirrored(page, "Obdélník", "click");
    await raiseBox(page, frame);
    tree = await poll("the alert dialog", async () => {
        const t = await accessibilityTree(session);
        return t.find((node) => node.role === "alertdialog") ? t : null;
    }, 5000);
    const box = tree.find((node) => node.role === "alertdialog");
    check(box.description.includes(CONVERSION_MESSAGE), "the alert dialog is described as " + JSON.stringify(box.description));
    check(box.modal === true, "the alert dialog is not modal");
    check((await focusedName(page)) === "OK", "the focus is on " + (await focusedName(page)) + ", not on OK");
    await shoot(page, "screen-reader-5-box");
    await key(page, "Enter");
    await poll("the alert dialog gone", async () =>
        !(await accessibilityTree(session)).some((node) => node.role === "alertdialog"), 5000);

    // A mirror that fails is made anew from the program's objects, and the
    // program goes on.
    await page.evaluate(() => { window.geometrie.module.geometrieMirror.elements = null; });
    await poll("the mirror made anew", async () =>
        nodeOf(await accessibilityTree(session), "textbox", "Strana a"), 5000);
}

// Markup in a lesson file is read as its characters and runs nothing.
async function screenReaderMarkup(page, session) {
    const markup = "<script>window.geometrieInjected = 1</script><b>tučně</b><img src=x onerror=\"window.geometrieInjected = 2\">";
    await page.setRequestInterception(true);
    page.on("request", (request) => {
        if (new URL(request.url()).pathname.endsWith("/uvod.txt")) {
            request.respond({ status: 200, contentType: "text/plain", body: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(markup)]) });
        } else {
            request.continue();
        }
    });
    await page.goto(url);
    await windowFrame(page);
    await session.send("Accessibility.enable");
    await poll("the lesson panel's document", async () =>
        (await accessibilityTree(session)).some((node) => node.role === "document"), 10000);
    const text = await page.evaluate(() => document.querySelector("#geometrie-mirror [role=document]").textContent);
    check(text === markup, "the panel's element holds " + JSON.stringify(text));
    check(await page.evaluate(() => document.querySelectorAll("#geometrie-mirror script, #geometrie-mirror b, #geometrie-mirror img").length === 0),
          "the lesson's markup became elements");
    check(await page.evaluate(() => window.geometrieInjected === undefined), "the lesson's markup ran");
}

(async () => {
    try {
        await scenario("en-US", "en-US", (page) => language(page, "en-US", "."));
        await scenario("cs-CZ", "cs-CZ", (page) => language(page, "cs-CZ", ","));
        await scenario("box-panel-offline-end", "cs-CZ", boxPanelOffline);
        await scenario("modal", "cs-CZ", modalBoxes);
        await scenario("menu-paste", "cs-CZ", menuPaste);
        await scenario("zoom", "cs-CZ", zoom);
        await scenario("credit-line", "cs-CZ", creditLine);
        await scenario("frame-and-menu", "cs-CZ", windowFrameAndMenu);
        await scenario("text-sizes", "cs-CZ", textSizes);
        await scenario("screen-reader", "cs-CZ", screenReader);
        await scenario("screen-reader-markup", "cs-CZ", screenReaderMarkup);
        await cannotRun();
        await auditPageScreens();
    } catch (error) {
        console.error("FAIL: " + (error instanceof Failure ? "" : "(" + error.constructor.name + ") ") + error.message);
        process.exit(1);
    }
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// The page on the devices schools hand out and pupils own, in headless
// Chromium's device emulation (the DevTools protocol: touch, a mobile
// viewport, the platform string each device gives): the whole window on the
// page or the notice to turn the device, taps, the numeric on-screen
// keyboard and what it sends, the field's menu under a long press, and a
// lost graphics context. Screenshots of every device and step are kept.
//
//   node devices_e2e.js SCREENSHOT_FOLDER URL
//
// Needs puppeteer-core (NODE_PATH) and Debian's chromium. Exits 1 on the
// first failure, naming it.
"use strict";

const puppeteer = require("puppeteer-core");
const {
    Failure, check, sleep, poll, DESIGN, screenPixels, frameOnScreenshot, placeOnPage, centreOf,
    shoot, clipboardText, setClipboardText, differingPixels, changedArea, menuEntries, inShot,
} = require("./page_tools.js");

const [shots, url] = process.argv.slice(2);

const ANDROID_TABLET = "Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0.0.0 Safari/537.36";
const ANDROID_PHONE = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0.0.0 Mobile Safari/537.36";
// An iPad presents itself as a Mac with touch.
const IPAD = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) " +
    "Version/17.4 Safari/605.1.15";
const CHROMEBOOK = "Mozilla/5.0 (X11; CrOS x86_64 15917.71.0) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/126.0.0.0 Safari/537.36";

// How each device's on-screen keyboard sends a digit and Backspace to the
// focused element: Android's as composition-less text input behind an
// unidentified key (229), iPadOS's and ChromeOS's as keys with their names.
const KEYBOARDS = {
    android: {
        async type(session, text) {
            for (const c of text) {
                await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Unidentified", windowsVirtualKeyCode: 229 });
                await session.send("Input.insertText", { text: c });
                await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Unidentified", windowsVirtualKeyCode: 229 });
            }
        },
        async backspace(session) {
            await session.send("Input.dispatchKeyEvent", {
                type: "rawKeyDown", key: "Unidentified", windowsVirtualKeyCode: 229, commands: ["deleteBackward"],
            });
            await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Unidentified", windowsVirtualKeyCode: 229 });
        },
    },
    keys: {
        async type(session, text) {
            for (const c of text) {
                const code = "Digit" + c;
                await session.send("Input.dispatchKeyEvent", { type: "keyDown", key: c, code, text: c, windowsVirtualKeyCode: c.charCodeAt(0) });
                await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: c, code, windowsVirtualKeyCode: c.charCodeAt(0) });
            }
        },
        async backspace(session) {
            await session.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
            await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Backspace", code: "Backspace", windowsVirtualKeyCode: 8 });
        },
    },
};

// Every device of the table in both of its orientations where it has two;
// `readable` says whether the window must show whole, or the notice to
// turn the device instead.
const DEVICES = [
    { name: "android-tablet-landscape", width: 1280, height: 800, platform: "Linux armv8l", ua: ANDROID_TABLET, keyboard: "android", readable: true },
    { name: "android-tablet-portrait", width: 800, height: 1280, platform: "Linux aarch64", ua: ANDROID_TABLET, keyboard: "android", readable: true },
    { name: "ipad-portrait", width: 768, height: 1024, platform: "MacIntel", ua: IPAD, keyboard: "keys", readable: true },
    { name: "ipad-landscape", width: 1024, height: 768, platform: "MacIntel", ua: IPAD, keyboard: "keys", readable: true },
    { name: "phone-landscape", width: 915, height: 412, platform: "Linux armv8l", ua: ANDROID_PHONE, keyboard: "android", readable: true },
    { name: "phone-portrait", width: 412, height: 915, platform: "Linux armv8l", ua: ANDROID_PHONE, keyboard: "android", readable: false },
    { name: "chromebook-tablet", width: 1366, height: 768, platform: "Linux x86_64", ua: CHROMEBOOK, keyboard: "keys", readable: true },
];
const DEVICE_SCALE = 2;

async function openDevice(browser, device) {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(new URL(url).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await context.newPage();
    const session = await page.createCDPSession();
    await session.send("Emulation.setUserAgentOverride", {
        userAgent: device.ua, platform: device.platform, acceptLanguage: "cs-CZ",
    });
    await session.send("Emulation.setLocaleOverride", { locale: "cs-CZ" });
    await session.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.setViewport({
        width: device.width, height: device.height, deviceScaleFactor: DEVICE_SCALE, isMobile: true, hasTouch: true,
    });
    const log = [];
    page.on("console", (message) => log.push(message.type() + ": " + message.text()));
    page.on("pageerror", (error) => log.push("page error: " + (error.stack || error.message)));
    return { context, page, session, log };
}

// The frame as the screenshot shows it once the window has painted its
// picture and panel.
async function windowFrame(page) {
    return poll("the window's first paint", async () => {
        if (!(await page.evaluate(() => !document.getElementById("screen").hidden))) {
            return null;
        }
        const shot = await screenPixels(page);
        const frame = frameOnScreenshot(shot, DEVICE_SCALE);
        if (!frame || frame.width < 100) {
            return null;
        }
        const picture = placeOnPage(frame, DESIGN.picture);
        const colours = new Set();
        const inner = await screenPixels(page, { x: picture.x, y: picture.y, width: picture.width, height: picture.height });
        for (let i = 0; i < inner.data.length; i += 4) {
            colours.add((inner.data[i] << 16) | (inner.data[i + 1] << 8) | inner.data[i + 2]);
        }
        return colours.size > 8 ? frame : null;
    });
}

async function tap(page, frame, rect) {
    const point = centreOf(placeOnPage(frame, rect));
    await page.touchscreen.tap(point.x, point.y);
    await sleep(200);
}

async function focusedElement(page) {
    return page.evaluate(() => {
        const element = document.activeElement;
        return element ? { tag: element.tagName, inputmode: element.getAttribute("inputmode") } : null;
    });
}

// A field's text: a tap on it (the result fields open no keyboard), then
// select all and copy on the canvas, as a pupil with a keyboard copies it
// (Command on an iPad's keyboard, Ctrl on the others).
async function fieldText(page, frame, rect, device) {
    const shortcut = device.platform === "MacIntel" ? "Meta" : "Control";
    await setClipboardText(page, "(nothing copied)");
    await tap(page, frame, rect);
    await page.keyboard.down(shortcut);
    await page.keyboard.press("KeyA");
    await page.keyboard.press("KeyC");
    await page.keyboard.up(shortcut);
    return poll("the clipboard", async () => {
        const text = await clipboardText(page);
        return text !== "(nothing copied)" ? text : null;
    }, 5000).catch(() => "(nothing copied)");
}

// A finger resting on the field until its menu opens; the menu is found on
// the screen as what changed, and a tap chooses its fifth entry, Vložit
// (after Zpět, Znovu, Vyjmout, Kopírovat: the order of Qt's field menu).
async function longPressPaste(page, session, frame, rect, device) {
    const before = await screenPixels(page);
    const point = centreOf(placeOnPage(frame, rect));
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: point.x, y: point.y }] });
    await sleep(900);
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await sleep(400);
    await shoot(page, shots, device.name + "-6-menu");
    const after = await screenPixels(page);
    // What changes besides the menu: the field itself and the credit line.
    const menu = changedArea(before, after, [inShot(placeOnPage(frame, rect), DEVICE_SCALE, 1),
                                             inShot(placeOnPage(frame, DESIGN.credit), DEVICE_SCALE, 1)]);
    check(menu && menu.bottom > menu.top + 40, device.name + ": no menu opened under a long press");
    const lines = menuEntries(after, menu, DEVICE_SCALE);
    check(lines.length >= 7, device.name + ": the menu shows " + lines.length + " entries, not Qt's seven");
    await page.touchscreen.tap(Math.round((menu.left + menu.right) / 2 / DEVICE_SCALE), Math.round(lines[4] / DEVICE_SCALE));
    await sleep(600);
}

// A finger drawn `distance` pixels up (negative) or down from `from`.
async function swipe(session, from, distance) {
    const steps = 10;
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: from.x, y: from.y }] });
    for (let step = 1; step <= steps; step++) {
        await sleep(20);
        await session.send("Input.dispatchTouchEvent", {
            type: "touchMove", touchPoints: [{ x: from.x, y: Math.round(from.y + (distance * step) / steps) }],
        });
    }
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function clearField(session, keyboard, length) {
    for (let i = 0; i < length; i++) {
        await keyboard.backspace(session);
        await sleep(50);
    }
}

async function scenarioDevice(browser, device) {
    const { context, page, session, log } = await openDevice(browser, device);
    const note = (text) => console.log("  " + device.name + ": " + text);
    try {
        await page.goto(url);
        if (!device.readable) {
            // Too narrow to read the window: the notice to turn the device,
            // over the window, which goes on running beneath.
            await windowFrame(page);
            check(await page.evaluate(() => !document.getElementById("turn").hidden &&
                      document.getElementById("turn-title").textContent.includes("Otočte")),
                  device.name + ": no notice to turn the device");
            await shoot(page, shots, device.name + "-1-notice");
            // Turned: the notice goes and the whole window shows.
            await page.setViewport({
                width: device.height, height: device.width, deviceScaleFactor: DEVICE_SCALE, isMobile: true, hasTouch: true,
            });
            await poll("the notice to go", () => page.evaluate(() => document.getElementById("turn").hidden));
            const frame = await windowFrame(page);
            await shoot(page, shots, device.name + "-2-turned");
            check(frame.left >= 0 && frame.top >= 0 && frame.left + frame.width <= device.height &&
                  frame.top + frame.height <= device.width, device.name + ": turned, the window is not wholly on the page");
            note("notice upright; turned: window " + Math.round(frame.width) + " x " + Math.round(frame.height));
            return log;
        }
        const frame = await windowFrame(page);
        await shoot(page, shots, device.name + "-1-window");
        check(frame.left >= 0 && frame.top >= 0 && frame.left + frame.width <= device.width &&
              frame.top + frame.height <= device.height,
              device.name + ": the window's frame " + JSON.stringify(frame) + " is not wholly on the page");
        check(await page.evaluate(() => document.getElementById("turn").hidden), device.name + ": the turn notice shows");
        note("window " + Math.round(frame.width) + " x " + Math.round(frame.height) + " at " +
             Math.round(frame.left) + ", " + Math.round(frame.top) + " (scale " + (frame.width / DESIGN.outer.width).toFixed(3) + ")");

        // Circle, r = 10 typed on the numeric keyboard, Výpočet.
        const keyboard = KEYBOARDS[device.keyboard];
        await tap(page, frame, DESIGN.circle);
        await tap(page, frame, DESIGN.radius);
        const focused = await focusedElement(page);
        check(focused && focused.inputmode === "numeric",
              device.name + ": the tap on r focused " + JSON.stringify(focused) + ", not a numeric input");
        await shoot(page, shots, device.name + "-2-keyboard");
        await clearField(session, keyboard, 4);
        await keyboard.type(session, "10");
        await sleep(200);
        await tap(page, frame, DESIGN.calculate);
        check((await focusedElement(page)).inputmode !== "numeric", device.name + ": the keyboard stayed after the tap on Výpočet");
        await sleep(300);
        await shoot(page, shots, device.name + "-3-circle");
        const perimeter = await fieldText(page, frame, DESIGN.perimeter, device);
        check((await focusedElement(page)).inputmode !== "numeric", device.name + ": a tap on Obvod asked for a keyboard");
        const area = await fieldText(page, frame, DESIGN.area, device);
        check(perimeter === "62,8318530717959", device.name + ": perimeter " + JSON.stringify(perimeter));
        check(area === "314,159265358979", device.name + ": area " + JSON.stringify(area));
        await shoot(page, shots, device.name + "-4-results");

        // A swipe up the lesson panel scrolls its text on.
        const panel = placeOnPage(frame, DESIGN.panel);
        const unscrolled = await screenPixels(page, panel);
        await swipe(session, centreOf(panel), -panel.height / 2);
        await sleep(1000);
        await shoot(page, shots, device.name + "-5-swiped");
        const scrolled = await screenPixels(page, panel);
        check(differingPixels(unscrolled, scrolled) > 1000, device.name + ": a swipe did not scroll the panel");
        // Scrolled, not selected: none of the selection's blue on the text.
        let selected = 0;
        for (let i = 0; i < scrolled.data.length; i += 4) {
            const [r, b] = [scrolled.data[i], scrolled.data[i + 2]];
            selected += b > 150 && b - r > 80 ? 1 : 0;
        }
        check(selected === 0, device.name + ": the swipe selected text (" + selected + " pixels of the selection's colour)");

        // The field's menu under a long press pastes what the clipboard holds.
        await tap(page, frame, DESIGN.radius);
        await clearField(session, keyboard, 4);
        await setClipboardText(page, "2,5");
        await longPressPaste(page, session, frame, DESIGN.radius, device);
        await shoot(page, shots, device.name + "-7-pasted");
        await tap(page, frame, DESIGN.calculate);
        await sleep(300);
        const pasted = await fieldText(page, frame, DESIGN.perimeter, device);
        check(pasted === "15,707963267949", device.name + ": after pasting 2,5 the perimeter is " + JSON.stringify(pasted));
        return log;
    } catch (error) {
        await shoot(page, shots, device.name + "-failed").catch(() => {});
        error.message = device.name + ": " + error.message + "\n" + log.join("\n");
        throw error;
    } finally {
        await context.close();
    }
}

// The graphics context lost and given back, as a tablet does with a page it
// sends to the background: the window as before (but the credit line, which
// moves on meanwhile), and it computes.
async function scenarioContextLoss(browser) {
    const device = DEVICES.find((d) => d.name === "ipad-landscape");
    const { context, page, session, log } = await openDevice(browser, device);
    try {
        await page.goto(url);
        const frame = await windowFrame(page);
        await tap(page, frame, DESIGN.circle);
        await sleep(500);
        const credit = placeOnPage(frame, DESIGN.credit);
        const leaveOut = [{ x: credit.x * DEVICE_SCALE, y: credit.y * DEVICE_SCALE, width: credit.width * DEVICE_SCALE, height: credit.height * DEVICE_SCALE }];
        const before = await screenPixels(page);
        await shoot(page, shots, "context-1-before");
        await page.evaluate(() => {
            const gl = document.getElementById("qtcanvas").getContext("webgl");
            window.geometrieLoseContext = gl.getExtension("WEBGL_lose_context");
            window.geometrieLoseContext.loseContext();
        });
        await sleep(1000);
        await shoot(page, shots, "context-2-lost");
        await page.evaluate(() => window.geometrieLoseContext.restoreContext());
        await sleep(1500);
        await shoot(page, shots, "context-3-restored");
        const after = await screenPixels(page);
        const differing = differingPixels(before, after, leaveOut);
        check(differing === 0, "after the context came back " + differing + " pixels differ from before");
        await tap(page, frame, DESIGN.radius);
        await clearField(session, KEYBOARDS.keys, 4);
        await KEYBOARDS.keys.type(session, "10");
        await tap(page, frame, DESIGN.calculate);
        await sleep(300);
        const perimeter = await fieldText(page, frame, DESIGN.perimeter, device);
        check(perimeter === "62,8318530717959", "after the context came back: perimeter " + JSON.stringify(perimeter));
        await shoot(page, shots, "context-4-computed");
        return log;
    } catch (error) {
        await shoot(page, shots, "context-failed").catch(() => {});
        error.message = "context loss: " + error.message + "\n" + log.join("\n");
        throw error;
    } finally {
        await context.close();
    }
}

(async () => {
    const browser = await puppeteer.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--lang=cs-CZ"],
    });
    try {
        for (const device of DEVICES) {
            await scenarioDevice(browser, device);
            console.log("PASS: " + device.name);
        }
        await scenarioContextLoss(browser);
        console.log("PASS: graphics context lost and restored");
    } catch (error) {
        console.error("FAIL: " + (error instanceof Failure ? "" : "(" + error.constructor.name + ") ") + error.message);
        process.exitCode = 1;
    } finally {
        await browser.close();
    }
})();


// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's end-to-end tests share: waiting, the screen's pixels, where
// the program's window lies on the page (found on the screenshot, never
// computed from the page's own rule), the places of its controls, the
// clipboard.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

class Failure extends Error {}

function check(condition, message) {
    if (!condition) {
        throw new Failure(message);
    }
}

async function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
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

// The window's controls, where the design puts them in its client area
// (left, top, width, height), and the window's outer size and frame.
const DESIGN = {
    outer: { width: 800, height: 600 },
    frame: { left: 4, top: 26 },
    radius: [8, 520, 121, 21],
    sideA: [8, 312, 121, 21],
    perimeter: [160, 474, 121, 21],
    area: [161, 520, 121, 21],
    circle: [176, 407, 75, 17],
    triangle: [176, 361, 75, 17],
    rectangle: [176, 338, 75, 17],
    calculate: [296, 520, 75, 25],
    panel: [296, 8, 488, 506],
    picture: [8, 8, 273, 257],
    fragments: [392, 528, 169, 17],
    // Where the credit line runs, which changes every tenth of a second.
    credit: [0, 545, 792, 21],
    // The close button in the title bar Qt draws above the client area.
    closeButton: [776, -19, 11, 11],
};

// The canvas's colour where no window is.
const EMPTY = { r: 0x33, g: 0x33, b: 0x33 };

// The pixels of a PNG as browsers write screenshots (8 bits per channel,
// RGB or RGBA, not interlaced): { width, height, data } with RGBA data.
function decodePng(buffer) {
    check(buffer.readUInt32BE(0) === 0x89504e47, "not a PNG");
    let offset = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const compressed = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString("ascii", offset + 4, offset + 8);
        const chunk = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = chunk.readUInt32BE(0);
            height = chunk.readUInt32BE(4);
            const depth = chunk[8];
            const colourType = chunk[9];
            check(depth === 8 && (colourType === 2 || colourType === 6) && chunk[12] === 0,
                  "a PNG of a kind screenshots do not have");
            channels = colourType === 6 ? 4 : 3;
        } else if (type === "IDAT") {
            compressed.push(chunk);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; x++) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let predicted = 0;
            if (filter === 1) {
                predicted = left;
            } else if (filter === 2) {
                predicted = up;
            } else if (filter === 3) {
                predicted = (left + up) >> 1;
            } else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left);
                const pb = Math.abs(p - up);
                const pc = Math.abs(p - upLeft);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            pixels[y * stride + x] = (line[x] + predicted) & 0xff;
        }
    }
    const data = new Uint8Array(width * height * 4);
    for (let i = 0, j = 0; i < width * height; i++, j += channels) {
        data[i * 4] = pixels[j];
        data[i * 4 + 1] = pixels[j + 1];
        data[i * 4 + 2] = pixels[j + 2];
        data[i * 4 + 3] = channels === 4 ? pixels[j + 3] : 255;
    }
    return { width, height, data };
}

// The RGBA pixels of the page, as a screenshot shows them.
async function screenPixels(page, clip) {
    const png = await page.screenshot({ clip, captureBeyondViewport: false });
    return decodePng(Buffer.from(png));
}

// The window's frame on a screenshot of the whole viewport, in the page's
// pixels: the box of everything that is not the empty canvas. A screenshot
// has the device's pixels; `scale` is their number per page pixel. A box
// that touches the page's edges is taken for the page before the program
// shows, unless `maximised` allows it.
function frameOnScreenshot(shot, scale, maximised = false) {
    let left = shot.width;
    let top = shot.height;
    let right = -1;
    let bottom = -1;
    for (let y = 0; y < shot.height; y++) {
        for (let x = 0; x < shot.width; x++) {
            const i = (y * shot.width + x) * 4;
            const r = shot.data[i];
            const g = shot.data[i + 1];
            const b = shot.data[i + 2];
            if (Math.abs(r - EMPTY.r) > 8 || Math.abs(g - EMPTY.g) > 8 || Math.abs(b - EMPTY.b) > 8) {
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
        }
    }
    // The window, not the page before the program shows: the empty canvas
    // around it (the page leaves room at its edges).
    if (right < 0 || (!maximised && (left === 0 || top === 0 || right === shot.width - 1 || bottom === shot.height - 1))) {
        return null;
    }
    return {
        left: left / scale,
        top: top / scale,
        width: (right - left + 1) / scale,
        height: (bottom - top + 1) / scale,
    };
}

// Where a control of the design lies on the page, given the window's frame
// as found: the frame's width tells the window's scale.
function placeOnPage(frame, rect) {
    const scale = frame.width / DESIGN.outer.width;
    return {
        x: frame.left + (DESIGN.frame.left + rect[0]) * scale,
        y: frame.top + (DESIGN.frame.top + rect[1]) * scale,
        width: rect[2] * scale,
        height: rect[3] * scale,
    };
}

function centreOf(place) {
    return { x: Math.round(place.x + place.width / 2), y: Math.round(place.y + place.height / 2) };
}

// The box around every pixel that differs between two screenshots of the
// same size, but for the places to leave out ({x, y, width, height} in the
// screenshots' pixels): { left, top, right, bottom }, or null where nothing
// else changed.
function changedArea(before, after, leaveOut = []) {
    const isLeftOut = (x, y) => leaveOut.some((r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
    let left = after.width;
    let top = after.height;
    let right = -1;
    let bottom = -1;
    for (let y = 0; y < after.height; y++) {
        for (let x = 0; x < after.width; x++) {
            const i = (y * after.width + x) * 4;
            if ((after.data[i] !== before.data[i] || after.data[i + 1] !== before.data[i + 1] ||
                 after.data[i + 2] !== before.data[i + 2]) && !isLeftOut(x, y)) {
                left = Math.min(left, x);
                right = Math.max(right, x);
                top = Math.min(top, y);
                bottom = Math.max(bottom, y);
            }
        }
    }
    return right < 0 ? null : { left, top, right, bottom };
}

// The entries of a menu found at `area` on `shot`: the middle row of each
// line of text, dark or greyed, inside the menu's border; separators are
// thinner than any text (`scale`: the screenshot's pixels per page pixel).
function menuEntries(shot, area, scale = 1) {
    const lines = [];
    let start = -1;
    for (let y = area.top + 3; y <= area.bottom - 3; y++) {
        let ink = 0;
        for (let x = area.left + 3; x <= area.right - 3; x++) {
            const i = (y * shot.width + x) * 4;
            if (shot.data[i] < 215 && shot.data[i + 1] < 215 && shot.data[i + 2] < 215) {
                ink++;
            }
        }
        const isText = ink > 2 && ink < (area.right - area.left) * 0.8;
        if (isText && start < 0) {
            start = y;
        } else if (!isText && start >= 0) {
            if (y - start >= 4 * scale) {
                lines.push((start + y) / 2);
            }
            start = -1;
        }
    }
    return lines;
}

// A place of the page in a screenshot's pixels, grown by `margin` of them.
function inShot(place, scale, margin = 0) {
    return {
        x: place.x * scale - margin, y: place.y * scale - margin,
        width: place.width * scale + 2 * margin, height: place.height * scale + 2 * margin,
    };
}

// Whether a box stands over the window on `shot`: an active window's title
// bar, whose colour the main window's own shows on `calm` (a screenshot
// while no box is open), runs 100 pixels along one row of the client area.
// Screenshots at one pixel per page pixel.
function boxOverWindow(shot, calm, frame) {
    const at = (image, x, y) => (Math.round(y) * image.width + Math.round(x)) * 4;
    const t = at(calm, frame.left + frame.width / 2, frame.top + DESIGN.frame.top / 2);
    const [r, g, b] = [calm.data[t], calm.data[t + 1], calm.data[t + 2]];
    for (let y = Math.round(frame.top + DESIGN.frame.top); y < frame.top + frame.height; y++) {
        let run = 0;
        for (let x = Math.round(frame.left); x < frame.left + frame.width; x++) {
            const i = at(shot, x, y);
            run = shot.data[i] === r && shot.data[i + 1] === g && shot.data[i + 2] === b ? run + 1 : 0;
            if (run >= 100) {
                return true;
            }
        }
    }
    return false;
}

async function shoot(page, folder, name) {
    fs.mkdirSync(folder, { recursive: true });
    await page.screenshot({ path: path.join(folder, name + ".png") });
}

async function clipboardText(page) {
    return page.evaluate(() => navigator.clipboard.readText());
}

async function setClipboardText(page, text) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
}

// How many pixels differ between two screenshots of the same size, outside
// the boxes to leave out ({x, y, width, height} in the screenshot's pixels).
function differingPixels(a, b, leaveOut = []) {
    let count = 0;
    for (let y = 0; y < a.height; y++) {
        for (let x = 0; x < a.width; x++) {
            if (leaveOut.some((r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)) {
                continue;
            }
            const i = (y * a.width + x) * 4;
            if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2]) {
                count++;
            }
        }
    }
    return count;
}

module.exports = {
    Failure, check, sleep, poll, DESIGN, decodePng, screenPixels, frameOnScreenshot, placeOnPage, centreOf,
    changedArea, menuEntries, inShot, boxOverWindow, shoot, clipboardText, setClipboardText, differingPixels,
};

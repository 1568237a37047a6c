// SPDX-License-Identifier: GPL-3.0-or-later
// A browser driven over the W3C WebDriver protocol (WebKitGTK's
// WebKitWebDriver speaks it), with the few calls the engine tests need, in
// the same shape as a puppeteer page: goto, evaluate, screenshot, mouse and
// keyboard.
"use strict";

const { spawn } = require("child_process");
const net = require("net");
const { sleep } = require("./page_tools.js");

async function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.listen(0, "127.0.0.1", () => {
            const port = server.address().port;
            server.close(() => resolve(port));
        });
        server.on("error", reject);
    });
}

// WebDriver's codes for the keys the tests press.
const KEYS = { Control: "\uE009", Enter: "\uE007", Escape: "\uE00C", Backspace: "\uE003", Tab: "\uE004" };

class WebDriverPage {
    constructor(base, session) {
        this.base = base;
        this.session = session;
        this.mouse = {
            click: (x, y) => this.pointer([
                { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 },
                { type: "pointerDown", button: 0 },
                { type: "pointerUp", button: 0 },
            ]),
        };
        this.keyboard = {
            // "Control+KeyA" style combinations, or a text to type.
            press: (combination) => this.keys(combination.split("+").map((k) => KEYS[k] || k.replace(/^Key/, "").toLowerCase())),
            type: (text) => this.keys(null, text),
        };
    }

    async command(method, path, body) {
        const response = await fetch(this.base + "/session/" + this.session + path, {
            method,
            headers: { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok) {
            throw new Error(method + " " + path + ": " + JSON.stringify(answer.value));
        }
        return answer.value;
    }

    async goto(url) {
        await this.command("POST", "/url", { url });
    }

    // `fn` runs in the page with `args`; what it returns comes back.
    async evaluate(fn, ...args) {
        return this.command("POST", "/execute/async", {
            script: "const done = arguments[arguments.length - 1];" +
                "Promise.resolve((" + fn.toString() + ").apply(null, Array.from(arguments).slice(0, -1)))" +
                ".then(done, (e) => done({ __error: String(e) }));",
            args,
        }).then((value) => {
            if (value && value.__error) {
                throw new Error(value.__error);
            }
            return value;
        });
    }

    async screenshot() {
        return Buffer.from(await this.command("GET", "/screenshot"), "base64");
    }

    async pointer(actions) {
        await this.command("POST", "/actions", {
            actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions }],
        });
        await this.command("DELETE", "/actions");
    }

    // Pressed together and released in reverse order; or a text, key by key.
    async keys(combination, text) {
        const actions = [];
        if (combination) {
            for (const key of combination) {
                actions.push({ type: "keyDown", value: key });
            }
            for (const key of [...combination].reverse()) {
                actions.push({ type: "keyUp", value: key });
            }
        } else {
            for (const c of text) {
                actions.push({ type: "keyDown", value: c }, { type: "keyUp", value: c });
            }
        }
        await this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
        await this.command("DELETE", "/actions");
    }

    async setSize(width, height) {
        await this.command("POST", "/window/rect", { width, height });
    }

    async viewportSize() {
        return this.evaluate(() => ({ width: window.innerWidth, height: window.innerHeight }));
    }
}

// WebKitWebDriver with MiniBrowser, on the display of the environment.
async function openWebKit(environment) {
    const port = await freePort();
    const driver = spawn("WebKitWebDriver", ["--port=" + port], { env: environment, stdio: "ignore" });
    const base = "http://127.0.0.1:" + port;
    let session = null;
    for (let tries = 0; tries < 100 && session === null; tries++) {
        try {
            const response = await fetch(base + "/session", {
                method: "POST",
                headers: { "Content-Type": "application/json" },
                body: JSON.stringify({
                    capabilities: {
                        alwaysMatch: {
                            "webkitgtk:browserOptions": {
                                binary: "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                                args: ["--automation"],
                            },
                        },
                    },
                }),
            });
            const answer = await response.json();
            if (!response.ok) {
                throw new Error(JSON.stringify(answer.value));
            }
            session = answer.value.sessionId;
        } catch (error) {
            if (tries === 99) {
                driver.kill();
                throw error;
            }
            await sleep(100);
        }
    }
    const page = new WebDriverPage(base, session);
    page.close = async () => {
        await fetch(base + "/session/" + session, { method: "DELETE" }).catch(() => {});
        driver.kill();
    };
    return page;
}

module.exports = { openWebKit };

// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page: checks that the browser can run it, loads
// its WebAssembly with a progress bar, gives Qt its screen, and says so when
// the program has ended or could not start.
"use strict";

(function () {
    const program = "geometrie.wasm";

    const loading = document.getElementById("loading");
    const progress = document.getElementById("progress");
    const percent = document.getElementById("percent");
    const screen = document.getElementById("screen");

    function show(section) {
        for (const element of [loading, document.getElementById("message"), screen]) {
            element.hidden = element !== section;
        }
    }

    // A message in place of the program: why it does not run or that it has
    // ended, and whether starting it again can help.
    function say(title, text, canRestart) {
        document.getElementById("message-title").textContent = title;
        document.getElementById("message-text").textContent = text;
        document.getElementById("restart").hidden = !canRestart;
        show(document.getElementById("message"));
    }

    document.getElementById("restart").addEventListener("click", function () {
        location.reload();
    });

    function webGlSupported() {
        try {
            const canvas = document.createElement("canvas");
            return !!(canvas.getContext("webgl2") || canvas.getContext("webgl"));
        } catch (error) {
            return false;
        }
    }

    // 0 .. 100 while the program's file arrives; the bar runs on without a
    // number when the server does not tell the size.
    function setProgress(received, total) {
        if (total > 0) {
            const value = Math.min(100, Math.floor((received * 100) / total));
            progress.value = value;
            percent.textContent = value + " %";
        } else {
            progress.removeAttribute("value");
            percent.textContent = Math.round(received / 1024) + " kB";
        }
    }

    async function fetchWithProgress(url) {
        const response = await fetch(url);
        if (!response.ok) {
            throw new Error(url + ": " + response.status + " " + response.statusText);
        }
        const total = Number(response.headers.get("Content-Length")) || 0;
        if (!response.body || !response.body.getReader) {
            const bytes = await response.arrayBuffer();
            setProgress(bytes.byteLength, bytes.byteLength);
            return bytes;
        }
        const reader = response.body.getReader();
        const pieces = [];
        let received = 0;
        for (;;) {
            const { done, value } = await reader.read();
            if (done) {
                break;
            }
            pieces.push(value);
            received += value.length;
            // A compressed transfer counts more bytes than it announced.
            setProgress(received, received <= total ? total : 0);
        }
        const bytes = new Uint8Array(received);
        let offset = 0;
        for (const piece of pieces) {
            bytes.set(piece, offset);
            offset += piece.length;
        }
        setProgress(received, received);
        return bytes.buffer;
    }

    function ended() {
        say("Program Geometrie skončil.",
            "Znovu ho spustíte tlačítkem Spustit znovu nebo obnovením stránky (klávesa F5).", true);
    }

    // `reason` is what the browser or the runtime said, often nothing.
    function failed(reason) {
        say("Program Geometrie se zastavil.",
            (reason ? "Příčina: " + reason + ". " : "") + "Zkuste ho spustit znovu.", true);
    }

    async function start() {
        if (typeof WebAssembly !== "object") {
            say("Tento prohlížeč program nespustí.",
                "Program Geometrie potřebuje prohlížeč s WebAssembly. Otevřete stránku " +
                "v aktuální verzi běžného prohlížeče.", false);
            return;
        }
        if (typeof createQtAppInstance !== "function") {
            say("Program se nepodařilo načíst.",
                "Stránka nedostala soubor geometrie.js. Zkontrolujte připojení k síti " +
                "a stránku načtěte znovu.", true);
            return;
        }
        if (!webGlSupported()) {
            say("Tento prohlížeč program nespustí.",
                "Program Geometrie kreslí přes WebGL, které je v tomto prohlížeči vypnuté " +
                "nebo chybí. Zapněte hardwarovou akceleraci v nastavení prohlížeče, " +
                "nebo otevřete stránku v jiném prohlížeči.", false);
            return;
        }
        show(loading);
        let bytes;
        try {
            bytes = await fetchWithProgress(program);
        } catch (error) {
            say("Program se nepodařilo načíst.",
                "Stránka nedostala soubor programu (" + error.message + "). Zkontrolujte " +
                "připojení k síti a stránku načtěte znovu.", true);
            return;
        }
        const canvas = document.createElement("canvas");
        // Qt finds its screen again by the canvas's id.
        canvas.id = "qtcanvas";
        // Editable, so that the browser hands it the clipboard's events.
        canvas.contentEditable = "true";
        screen.appendChild(canvas);
        show(screen);
        canvas.focus();
        const config = {
            qtContainerElements: [canvas],
            qtFontDpi: 96,
            instantiateWasm: function (imports, done) {
                WebAssembly.instantiate(bytes, imports).then(function (result) {
                    done(result.instance, result.module);
                }, function (error) {
                    failed(String(error));
                });
                return {};
            },
            preRun: [function (module) {
                module.qtContainerElements = [canvas];
                module.qtFontDpi = 96;
            }],
            print: function (text) { console.log(text); },
            printErr: function (text) { console.warn(text); },
            onExit: function (code) {
                ended();
            },
            onAbort: function (what) {
                failed(String(what));
            },
        };
        window.geometrie = { config: config };
        createQtAppInstance(config).then(function (module) {
            window.geometrie.module = module;
        }, function (error) {
            failed(String(error));
        });
    }

    // After the first visit every file of the page comes from the browser's
    // own store, so the page works without the network.
    if ("serviceWorker" in navigator && window.isSecureContext) {
        navigator.serviceWorker.register("service-worker.js").catch(function (error) {
            console.warn("no offline copy: " + error);
        });
    }

    start();
})();

// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program on the page: checks that the browser can run it, loads
// its WebAssembly with a progress bar, gives Qt its screen scaled so that the
// whole window fits the page, and says so when the program has ended, could
// not start or lost its picture.
"use strict";

(function () {
    const program = "geometrie.wasm";
    // The school's lesson files beside the page, which the program reads
    // by bare name from its working folder.
    const LESSON_FILES = ["uvod.txt", "M1.txt", "M2.txt", "M3.txt", "M4.txt", "M5.txt",
                          "obd.jpg", "troj.jpg", "lich.jpg", "kruz.jpg"];

    // The window as designed, frame included, and the room left around it.
    const WINDOW = { width: 800, height: 600 };
    const MARGIN = 4;
    // Below this scale the window's 11-pixel text is too small to read.
    const READABLE_SCALE = 0.6;
    // The window's text is laid out for a screen of 96 dots per inch.
    const DESIGN_DPI = 96;
    // How long a lost picture may take to come back while the page is seen.
    const CONTEXT_RESTORE_MS = 5000;

    const loading = document.getElementById("loading");
    const progress = document.getElementById("progress");
    const percent = document.getElementById("percent");
    const screen = document.getElementById("screen");

    function show(section) {
        for (const element of [loading, document.getElementById("message"), screen]) {
            element.hidden = element !== section;
        }
    }

    // The scale at which the whole window lies on the page: 1 where it fits
    // (a larger screen keeps the designed size; the browser's zoom makes
    // the page smaller in its own pixels and so counts too), less where the
    // page is smaller than the window.
    //   1024 x 768 -> 1   768 x 1024 -> 0.95   915 x 412 -> 0.673
    function fitScale(width, height) {
        return Math.min(1, (width - 2 * MARGIN) / WINDOW.width, (height - 2 * MARGIN) / WINDOW.height);
    }

    // Too small to read: the page asks for the device to be turned (or the
    // browser window to be made larger) over the window, which goes on
    // running beneath and fits again when the page has room.
    function showTurnNotice(scale, width, height) {
        const notice = document.getElementById("turn");
        const tooSmall = scale < READABLE_SCALE;
        if (tooSmall) {
            const upright = height > width;
            document.getElementById("turn-title").textContent = upright
                ? "Otočte zařízení na šířku."
                : "Zvětšete okno prohlížeče.";
            document.getElementById("turn-text").textContent = upright
                ? "Na výšku je okno programu tak malé, že se nedá číst. Na šířku se celé vejde."
                : "Okno programu se do tak malé stránky nevejde tak, aby se dalo číst.";
        }
        notice.hidden = !tooSmall;
    }

    // Applies the fit for the page's present size as Qt's scale of its
    // screen: before the program starts it reads the scale asked for, later
    // it takes each new one. The window keeps its size in its own pixels, so
    // it shrinks or grows on the page as a whole, and the program centres it
    // again.
    let appliedScale = null;
    function fit(config) {
        const width = screen.clientWidth;
        const height = screen.clientHeight;
        if (!width || !height) {
            return;
        }
        const scale = fitScale(width, height);
        showTurnNotice(scale, width, height);
        if (appliedScale !== null && Math.abs(scale - appliedScale) < 0.001) {
            return;
        }
        appliedScale = scale;
        config.geometrieScreenScale = scale;
        if (typeof config.geometrieSetScreenScale === "function") {
            config.geometrieSetScreenScale(scale);
        }
    }

    // After the browser's resize and Qt's own handling of it, once a frame.
    function refitOnChanges(config) {
        let pending = false;
        const later = function () {
            if (!pending) {
                pending = true;
                requestAnimationFrame(function () {
                    pending = false;
                    fit(config);
                });
            }
        };
        window.addEventListener("resize", later);
        window.addEventListener("orientationchange", later);
    }

    // A tablet takes the graphics context away from a page in the
    // background and gives it back later; Qt draws the window again then.
    // Where it does not come back while the page is seen, the page says so.
    function watchGraphics(canvas) {
        let timer = null;
        const check = function () {
            clearTimeout(timer);
            timer = setTimeout(function () {
                if (document.visibilityState === "visible" && canvas.dataset.contextLost === "true") {
                    say("Program Geometrie ztratil obraz.",
                        "Prohlížeč programu odebral grafiku a nevrátil ji. Vaše zadání se nedá obnovit; " +
                        "program spustíte znovu tlačítkem Spustit znovu.", true);
                }
            }, CONTEXT_RESTORE_MS);
        };
        canvas.addEventListener("webglcontextlost", function () {
            canvas.dataset.contextLost = "true";
            check();
        });
        canvas.addEventListener("webglcontextrestored", function () {
            canvas.dataset.contextLost = "false";
            clearTimeout(timer);
            if (document.getElementById("message").hidden === false &&
                document.getElementById("message-title").textContent === "Program Geometrie ztratil obraz.") {
                show(screen);
            }
        });
        document.addEventListener("visibilitychange", function () {
            if (canvas.dataset.contextLost === "true") {
                check();
            }
        });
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

    // The program's file as a response whose body counts its bytes for the
    // progress bar on their way to the compiler.
    async function fetchWithProgress(url) {
        const response = await fetch(url);
        if (!response.ok) {
            throw new Error(url + ": " + response.status + " " + response.statusText);
        }
        const total = Number(response.headers.get("Content-Length")) || 0;
        if (!response.body || typeof TransformStream !== "function") {
            return response;
        }
        let received = 0;
        const counting = new TransformStream({
            transform(chunk, controller) {
                received += chunk.length;
                // A compressed transfer counts more bytes than it announced.
                setProgress(received, received <= total ? total : 0);
                controller.enqueue(chunk);
            },
            flush() {
                setProgress(received, received);
            },
        });
        return new Response(response.body.pipeThrough(counting), {
            status: response.status,
            headers: response.headers,
        });
    }

    // Compiled while it downloads; where the server does not send the type
    // that allows it, compiled once it is whole.
    async function instantiate(response, imports) {
        const type = response.headers.get("Content-Type") || "";
        if (typeof WebAssembly.instantiateStreaming === "function" && type.split(";")[0].trim() === "application/wasm") {
            window.geometrie.streamed = true;
            return WebAssembly.instantiateStreaming(response, imports);
        }
        window.geometrie.streamed = false;
        return WebAssembly.instantiate(await response.arrayBuffer(), imports);
    }

    // A lesson file as the server has it, or null where it has none: a
    // missing file, a server error, or a server's HTML page in its place is
    // no lesson, and the program then finds no such file.
    async function fetchLessonFile(name) {
        try {
            const response = await fetch(name, { cache: "no-cache" });
            const type = response.headers.get("Content-Type") || "";
            if (!response.ok || type.startsWith("text/html")) {
                return null;
            }
            return new Uint8Array(await response.arrayBuffer());
        } catch (error) {
            return null;
        }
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

    // After the first visit every file of the page comes from the browser's
    // own store, so the page works without the network. Registered once the
    // program runs: the worker's copy then finds the files the page has just
    // downloaded in the browser's HTTP cache instead of fetching them again.
    function keepOffline() {
        if ("serviceWorker" in navigator && window.isSecureContext) {
            navigator.serviceWorker.register("service-worker.js", { updateViaCache: "none" }).catch(function (error) {
                console.warn("no offline copy: " + error);
            });
        }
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
        window.geometrie = {};
        const lessons = Promise.all(LESSON_FILES.map(fetchLessonFile));
        let download;
        try {
            download = await fetchWithProgress(program);
        } catch (error) {
            say("Program se nepodařilo načíst.",
                "Stránka nedostala soubor programu (" + error.message + "). Zkontrolujte " +
                "připojení k síti a stránku načtěte znovu.", true);
            return;
        }
        const lessonFiles = await lessons;
        const canvas = document.createElement("canvas");
        // Qt finds its screen again by the canvas's id.
        canvas.id = "qtcanvas";
        // Editable, so that the browser hands it the clipboard's events.
        canvas.contentEditable = "true";
        screen.appendChild(canvas);
        // The program's screen takes its place beneath the loading screen,
        // which stays while the program still downloads and compiles.
        show(screen);
        loading.hidden = false;
        canvas.focus();
        watchGraphics(canvas);
        const config = {
            qtContainerElements: [canvas],
            qtFontDpi: DESIGN_DPI,
            instantiateWasm: function (imports, done) {
                instantiate(download, imports).then(function (result) {
                    window.geometrie.wasmModule = result.module;
                    loading.hidden = true;
                    done(result.instance, result.module);
                }, function (error) {
                    say("Program se nepodařilo načíst.",
                        "Soubor programu je poškozený nebo neúplný (" + String(error) + "). " +
                        "Stránku načtěte znovu.", true);
                });
                return {};
            },
            preRun: [function (module) {
                module.qtContainerElements = [canvas];
                fit(module);
                LESSON_FILES.forEach(function (name, index) {
                    if (lessonFiles[index] !== null) {
                        module.FS.writeFile("/" + name, lessonFiles[index]);
                    }
                });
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
        window.geometrie.config = config;
        fit(config);
        refitOnChanges(config);
        createQtAppInstance(config).then(function (module) {
            window.geometrie.module = module;
            keepOffline();
            fit(module);
        }, function (error) {
            failed(String(error));
        });
    }

    start();
})();

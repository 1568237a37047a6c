// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's clipboard through its Clipboard API. Reading it may make
// the browser ask the user; a query only reads where the user has already
// allowed it.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <string>

#include "ui/system_clipboard.h"

namespace {

// clang-format off
// Calls Module.geometrieClipboardText(id, text, known) once: known is false
// where the text could not or might not be read.
EM_JS(void, ReadBrowserClipboard, (int id, bool onlyIfAllowed), {
    const reply = function(text, known) { Module.geometrieClipboardText(id, text, known); };
    const clipboard = typeof navigator !== "undefined" ? navigator.clipboard : undefined;
    if (!clipboard || typeof clipboard.readText !== "function") {
        reply("", false);
        return;
    }
    const read = function() {
        clipboard.readText().then(function(text) { reply(text, true); },
                                  function() { reply("", false); });
    };
    if (!onlyIfAllowed) {
        read();
        return;
    }
    if (!navigator.permissions || typeof navigator.permissions.query !== "function") {
        reply("", false);
        return;
    }
    navigator.permissions.query({ name: "clipboard-read" }).then(function(status) {
        if (status.state === "granted") {
            read();
        } else {
            reply("", false);
        }
    }, function() { reply("", false); });
});
// clang-format on

struct Pending {
    QPointer<QObject> context;
    std::function<void(const QString& text, bool known)> done;
};

QHash<int, Pending>& PendingReads() {
    static QHash<int, Pending> pending;
    return pending;
}

void Read(QObject* context, bool onlyIfAllowed, std::function<void(const QString&, bool)> done) {
    static int lastId = 0;
    const int id = ++lastId;
    PendingReads().insert(id, {context, std::move(done)});
    ReadBrowserClipboard(id, onlyIfAllowed);
}

// The browser's answer arrives from a promise, outside Qt's events: it is
// handled from the event loop.
void OnClipboardText(int id, const std::string& text, bool known) {
    const Pending pending = PendingReads().take(id);
    if (pending.context == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        pending.context,
        [done = pending.done, text = QString::fromStdString(text), known] { done(text, known); },
        Qt::QueuedConnection);
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_system_clipboard) {
    emscripten::function("geometrieClipboardText", &OnClipboardText);
}

void QueryClipboardText(QObject* context, std::function<void(bool)> done) {
    Read(context, true, [done = std::move(done)](const QString& text, bool known) {
        if (known) {
            done(!text.isEmpty());
        }
    });
}

void FetchClipboardText(QObject* context, std::function<void()> done) {
    Read(context, false, [done = std::move(done)](const QString& text, bool known) {
        if (known && !text.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
        }
        done();
    });
}

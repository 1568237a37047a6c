// SPDX-License-Identifier: GPL-3.0-or-later
// The program's accessible objects mirrored into the page for the browser's
// screen readers. Qt for WebAssembly draws every window into the canvas and
// has no accessibility of its own; its accessible objects still know every
// control. Made active here, Qt reports each change of them; after each
// burst of changes the outline (accessible_outline.h) is taken again and the
// page's elements are brought up to it:
//
// - The elements are the canvas's fallback content: the browser reads them
//   as the canvas's children and draws none, so the canvas looks and takes
//   clicks as before, and keys pressed in a focused element reach Qt, whose
//   key listeners on the canvas catch the keys of everything inside it.
// - Every text reaches the page as text (textContent, attributes, a field's
//   value), never as markup.
// - The element of the focused control takes the browser's focus (where the
//   page's own keyboard element does not hold it), so a screen reader speaks
//   what Tab reached; the focus that assistive technology gives an element
//   goes to its control; a click on a button, a radio button or a check box
//   (what a screen reader's activation sends) does the control's action;
//   text that arrives in a field's element without a key (dictation, a
//   screen reader's typing) is typed into the control.
// - The refused-key notice is spoken through one status element that is
//   always there, as live regions must be to be heard.
// - A page that fails to follow (an exception in the page's code) loses its
//   elements and gets them anew from the program's objects at the next
//   look, once a second, which also finds a change Qt did not report.
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QTimer>
#include <string>

#include "app/accessible_outline.h"
#include "app/screen_reader_mirror.h"
#include "ui/guard.h"

namespace {

// How often the outline is compared with the page's when Qt reported
// nothing.
constexpr int kLookMs = 1000;

// clang-format off
// Brings the page's elements up to the outline, or drops them where the page
// fails to (to be made anew at the next look); 0 then. No apostrophes here: this text goes through the C
// preprocessor.
EM_JS(int, ApplyOutline, (const char* json), {
    const mirror = Module.geometrieMirror || (Module.geometrieMirror = {
        root: null, live: null, elements: new Map(), ownFocus: false, keyed: false
    });
    const idOf = function(node) { return "geometrie-a11y-" + node.id; };
    const setAttribute = function(element, name, value) {
        if (value === null || value === undefined || value === false || value === "") {
            if (element.hasAttribute(name)) {
                element.removeAttribute(name);
            }
        } else if (element.getAttribute(name) !== String(value)) {
            element.setAttribute(name, String(value));
        }
    };
    const setText = function(element, text) {
        if (element.textContent !== text) {
            element.textContent = text;
        }
    };
    const makeRoot = function() {
        const canvas = document.getElementById("qtcanvas");
        const root = document.createElement("div");
        root.id = "geometrie-mirror";
        // The canvas is editable for the clipboard; its mirror is not.
        root.setAttribute("contenteditable", "false");
        // Drawn nowhere, also where no canvas holds it.
        root.style.cssText = "position:absolute;width:1px;height:1px;overflow:hidden;" +
            "clip-path:inset(50%);white-space:nowrap;";
        const live = document.createElement("div");
        live.setAttribute("role", "status");
        root.appendChild(live);
        (canvas || document.body).appendChild(root);
        mirror.root = root;
        mirror.live = live;
        mirror.elements = new Map();
    };
    // Text for a field that came without a key; a key went to the program
    // itself through the canvas.
    const typed = function(id, text) {
        if (text) {
            Module.geometrieMirrorType(id, text);
        }
    };
    const create = function(node) {
        const id = node.id;
        let element;
        if (node.role === "textbox") {
            element = document.createElement("input");
            element.type = "text";
            // The on-screen keyboard is opened by the keyboard element of
            // on_screen_keyboard_wasm.cpp, not by these.
            element.setAttribute("inputmode", "none");
            element.setAttribute("autocomplete", "off");
            element.setAttribute("spellcheck", "false");
            element.addEventListener("keydown", function() { mirror.keyed = true; });
            element.addEventListener("keyup", function() { mirror.keyed = false; });
            element.addEventListener("beforeinput", function(event) {
                const fromKey = mirror.keyed;
                mirror.keyed = false;
                event.preventDefault();
                if (!fromKey && event.inputType === "insertText") {
                    typed(id, event.data);
                }
            });
            element.addEventListener("input", function() {
                const before = element.dataset.value || "";
                const now = element.value;
                element.value = before;
                if (now.startsWith(before)) {
                    typed(id, now.slice(before.length));
                }
            });
        } else {
            element = document.createElement(node.role === "paragraph" ? "p" : "div");
            if (node.role !== "paragraph") {
                element.setAttribute("role", node.role);
            }
        }
        if (["button", "radio", "checkbox"].includes(node.role)) {
            element.addEventListener("click", function(event) {
                event.preventDefault();
                event.stopPropagation();
                Module.geometrieMirrorAction(id, "press");
            });
        }
        element.addEventListener("focus", function() {
            if (!mirror.ownFocus) {
                Module.geometrieMirrorAction(id, "focus");
            }
        });
        element.id = idOf(node);
        element.dataset.role = node.role;
        return element;
    };
    const update = function(element, node) {
        const focusable = ["textbox", "document", "button", "radio", "checkbox"].includes(node.role);
        // Focusable by the program and assistive technology, not by the
        // browser's own Tab: the program moves the focus.
        if (focusable && element.getAttribute("tabindex") !== "-1") {
            element.setAttribute("tabindex", "-1");
        }
        if (node.role === "paragraph") {
            setText(element, node.name);
        } else {
            setAttribute(element, "aria-label", node.name);
        }
        setAttribute(element, "aria-description", node.description);
        if (node.role === "textbox") {
            element.dataset.value = node.value;
            if (element.value !== node.value) {
                element.value = node.value;
            }
            element.readOnly = node.readOnly;
            element.disabled = node.disabled;
        } else {
            setAttribute(element, "aria-disabled", node.disabled && "true");
        }
        if (node.role === "document") {
            setText(element, node.value);
            setAttribute(element, "aria-readonly", node.readOnly && "true");
        }
        if (node.role === "radio" || node.role === "checkbox") {
            setAttribute(element, "aria-checked", node.checked ? "true" : "false");
        }
        if (node.role === "dialog" || node.role === "alertdialog") {
            setAttribute(element, "aria-modal", node.modal && "true");
        }
    };
    try {
        const nodes = JSON.parse(UTF8ToString(json));
        if (!mirror.root || !mirror.root.isConnected) {
            makeRoot();
        }
        const seen = new Set();
        const last = new Map();
        const described = new Map();
        const notices = [];
        let focused = null;
        for (const node of nodes) {
            if (node.role === "status") {
                notices.push(node.description ? node.name + ". " + node.description : node.name);
                continue;
            }
            let element = mirror.elements.get(node.id);
            if (element && element.dataset.role !== node.role) {
                element.remove();
                element = undefined;
            }
            if (!element) {
                element = create(node);
                mirror.elements.set(node.id, element);
            }
            update(element, node);
            const container = mirror.elements.get(node.parent) || mirror.root;
            const previous = last.has(container) ? last.get(container)
                                                 : (container === mirror.root ? mirror.live : null);
            const wanted = previous ? previous.nextSibling : container.firstChild;
            if (wanted !== element) {
                container.insertBefore(element, wanted);
            }
            last.set(container, element);
            seen.add(node.id);
            if (node.role === "paragraph" && container !== mirror.root) {
                described.set(container, (described.get(container) || []).concat([element.id]));
            }
            if (node.focused) {
                focused = element;
            }
        }
        for (const [id, element] of mirror.elements) {
            if (!seen.has(id)) {
                element.remove();
                mirror.elements.delete(id);
            }
        }
        for (const element of mirror.elements.values()) {
            const role = element.dataset.role;
            if (role === "dialog" || role === "alertdialog") {
                setAttribute(element, "aria-describedby", (described.get(element) || []).join(" "));
            }
        }
        setText(mirror.live, notices.join(" "));
        const active = document.activeElement;
        const ours = !active || active === document.body || active === mirror.root.parentNode ||
                     mirror.root.contains(active);
        if (focused && ours && active !== focused) {
            mirror.ownFocus = true;
            try {
                focused.focus({ preventScroll: true });
            } finally {
                mirror.ownFocus = false;
            }
        }
        return 1;
    } catch (error) {
        console.warn("the screen readers mirror is made anew: " + error);
        if (mirror.root) {
            mirror.root.remove();
        }
        mirror.root = null;
        mirror.elements = new Map();
        return 0;
    }
});
// Whether the page still holds the elements it was last given.
EM_JS(int, MirrorWhole, (), {
    const mirror = Module.geometrieMirror;
    return mirror && mirror.root && mirror.root.isConnected && mirror.elements instanceof Map ? 1 : 0;
});
// clang-format on

class Mirror : public QObject {
  public:
    Mirror() : QObject(QCoreApplication::instance()) {
        // One look after each burst of changes, from the event loop: Qt
        // reports changes while it is making them.
        soon_.setSingleShot(true);
        soon_.setInterval(0);
        connect(&soon_, &QTimer::timeout, this, &Mirror::Look);
        now_and_then_.setInterval(kLookMs);
        connect(&now_and_then_, &QTimer::timeout, this, &Mirror::Look);
        now_and_then_.start();
    }

    void Changed() { soon_.start(); }

  private:
    // An outline the page already shows whole is not sent again; a page
    // that failed, or lost its elements, gets them anew.
    void Look() {
        Guarded(this, [this] {
            const QByteArray json = OutlineJson(AccessibleOutline());
            if (json == shown_ && MirrorWhole() != 0) {
                return;
            }
            shown_ = ApplyOutline(json.constData()) != 0 ? json : QByteArray();
        });
    }

    QTimer soon_;
    QTimer now_and_then_;
    QByteArray shown_;
};

Mirror* TheMirror = nullptr;

void OnAccessibilityUpdate(QAccessibleEvent*) {
    if (TheMirror != nullptr) {
        TheMirror->Changed();
    }
}

void MirrorAction(unsigned id, const std::string& action) {
    Guarded(TheMirror, [&] {
        DoOutlineAction(id, action == "focus" ? OutlineAction::Focus : OutlineAction::Press);
    });
}

void MirrorType(unsigned id, const std::string& text) {
    Guarded(TheMirror, [&] { TypeIntoOutlineNode(id, QString::fromStdString(text)); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_screen_reader_mirror) {
    emscripten::function("geometrieMirrorAction", &MirrorAction);
    emscripten::function("geometrieMirrorType", &MirrorType);
}

void MirrorForScreenReaders() {
    if (TheMirror != nullptr) {
        return;
    }
    TheMirror = new Mirror;
    QObject::connect(TheMirror, &QObject::destroyed, [] { TheMirror = nullptr; });
    QAccessible::installUpdateHandler(OnAccessibilityUpdate);
    // Qt makes its accessible objects report their changes only where a
    // platform says a screen reader listens.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
}

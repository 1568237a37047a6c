// SPDX-License-Identifier: GPL-3.0-or-later
// The device's numeric keyboard for the fields that take digits. Qt for
// WebAssembly's own input context decides by the platform string whether
// to give a hidden text input the focus, opens the text keyboard, and loses
// keys on the way (Backspace on Android, every other digit on an iPad). This
// one keeps an <input inputmode="numeric"> over the focused field and turns
// what the keyboard sends into what the field expects: typed text as input
// method text (the field's digits-only rule and its notice apply), and
// Backspace, Delete, Enter and the other named keys as key presses.
//
// Qt's wasm platform takes an input context from its plugins where
// QT_IM_MODULE names one; this file is that plugin, linked in statically.
#define QT_STATICPLUGIN

#include <emscripten.h>
#include <emscripten/bind.h>

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatforminputcontextplugin_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <QtPlugin>
#include <string>

#include "app/on_screen_keyboard.h"

namespace {

constexpr char kInputContextKey[] = "geometrie";

// clang-format off
EM_JS(int, TouchPoints, (), {
    return typeof navigator !== "undefined" ? (navigator.maxTouchPoints | 0) : 0;
});

// The element that holds the focus for the keyboard: transparent, over the
// field (so that a browser scrolls the field into view above the keyboard),
// taking no tap itself. It always holds one character before the caret, so
// that Backspace has something to delete and is reported; every change is
// cancelled or undone, and the element stays as it is.
EM_JS(void, CreateKeyboardElement, (), {
    if (Module.geometrieKeyboardElement) {
        return;
    }
    const sentinel = " ";
    const input = document.createElement("input");
    input.type = "text";
    input.setAttribute("inputmode", "numeric");
    const attributes = {
        autocomplete: "off", autocorrect: "off", autocapitalize: "off", spellcheck: "false",
        enterkeyhint: "done", "aria-hidden": "true", tabindex: "-1"
    };
    for (const name in attributes) {
        input.setAttribute(name, attributes[name]);
    }
    input.id = "geometrie-keyboard";
    // 16 pixels: a smaller text makes iOS zoom the page in when the element
    // takes the focus.
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;" +
        "border:0;outline:0;opacity:0;font-size:16px;color:transparent;background:transparent;" +
        "caret-color:transparent;pointer-events:none;z-index:1;";
    const reset = function() {
        input.value = sentinel;
        input.setSelectionRange(1, 1);
    };
    reset();
    input.addEventListener("beforeinput", function(event) {
        const type = event.inputType;
        if (type.startsWith("delete")) {
            event.preventDefault();
            Module.geometrieKeyboardKey(type.endsWith("Forward") ? "Delete" : "Backspace", 0, true);
            Module.geometrieKeyboardKey(type.endsWith("Forward") ? "Delete" : "Backspace", 0, false);
        } else if (type === "insertLineBreak" || type === "insertParagraph") {
            event.preventDefault();
            Module.geometrieKeyboardKey("Enter", 0, true);
            Module.geometrieKeyboardKey("Enter", 0, false);
        } else if (type === "insertFromPaste" || type === "insertFromDrop") {
            event.preventDefault();
        } else if (event.cancelable && typeof event.data === "string") {
            event.preventDefault();
            Module.geometrieKeyboardText(event.data);
        }
    });
    // What could not be cancelled (a composition) is read off the element.
    input.addEventListener("input", function(event) {
        const value = input.value;
        if (value === sentinel) {
            return;
        }
        if (value.startsWith(sentinel) && value.length > sentinel.length) {
            Module.geometrieKeyboardText(value.slice(sentinel.length));
        } else if (value.length < sentinel.length) {
            Module.geometrieKeyboardKey("Backspace", 0, true);
            Module.geometrieKeyboardKey("Backspace", 0, false);
        }
        reset();
    });
    // A hardware keyboard (a Chromebook"s, an iPad"s) and the named keys of
    // some on-screen ones arrive as key events: text goes on to beforeinput,
    // the rest to the field as keys. A paste comes as the paste event.
    const modifiers = function(event) {
        return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
               (event.metaKey ? 8 : 0);
    };
    const keyEvent = function(event) {
        if (event.isComposing || event.key === "Unidentified" || event.key === "Process" ||
            event.keyCode === 229) {
            return;
        }
        const shortcut = event.ctrlKey || event.metaKey;
        if (event.key.length === 1 && !shortcut) {
            return;
        }
        if (shortcut && (event.key === "v" || event.key === "V")) {
            return;
        }
        event.preventDefault();
        Module.geometrieKeyboardKey(event.key, modifiers(event), event.type === "keydown");
    };
    input.addEventListener("keydown", keyEvent);
    input.addEventListener("keyup", keyEvent);
    // Before Qt's own listeners on the document, which would paste a second
    // time.
    window.addEventListener("paste", function(event) {
        if (event.target !== input) {
            return;
        }
        event.preventDefault();
        event.stopImmediatePropagation();
        const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
        Module.geometrieKeyboardPaste(text);
    }, true);
    input.addEventListener("focus", reset);
    document.body.appendChild(input);
    Module.geometrieKeyboardElement = input;
});

// Over the field (in the page's pixels) and with the focus.
EM_JS(void, FocusKeyboardElement, (double left, double top, double width, double height), {
    const input = Module.geometrieKeyboardElement;
    input.style.left = left + "px";
    input.style.top = top + "px";
    input.style.width = Math.max(1, width) + "px";
    input.style.height = Math.max(1, height) + "px";
    if (document.activeElement !== input) {
        input.focus({ preventScroll: false });
    }
});

// The keyboard closes; the keys of a hardware keyboard go to the program's
// canvas again.
EM_JS(void, BlurKeyboardElement, (), {
    const input = Module.geometrieKeyboardElement;
    if (input && document.activeElement === input) {
        input.blur();
        const canvas = document.getElementById("qtcanvas");
        if (canvas) {
            canvas.focus({ preventScroll: true });
        }
    }
});

EM_JS(bool, KeyboardElementFocused, (), {
    const input = Module.geometrieKeyboardElement;
    return !!input && document.activeElement === input;
});
// clang-format on

// The focus object's wish for digits: the fields that take digits only say
// so with their input method hints; the lesson panel and the results do not.
bool WantsDigits(QObject* object) {
    if (object == nullptr) {
        return false;
    }
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints | Qt::ImReadOnly);
    QCoreApplication::sendEvent(object, &query);
    const auto hints = static_cast<Qt::InputMethodHints>(query.value(Qt::ImHints).toInt());
    return query.value(Qt::ImEnabled).toBool() && !query.value(Qt::ImReadOnly).toBool() &&
           (hints & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly)) != 0;
}

// The keys the keyboard element passes on, by the browser's names.
Qt::Key KeyNamed(const std::string& name) {
    static const std::pair<const char*, Qt::Key> kKeys[] = {
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
        {"Enter", Qt::Key_Return},
        {"Tab", Qt::Key_Tab},
        {"Escape", Qt::Key_Escape},
        {"ArrowLeft", Qt::Key_Left},
        {"ArrowRight", Qt::Key_Right},
        {"ArrowUp", Qt::Key_Up},
        {"ArrowDown", Qt::Key_Down},
        {"Home", Qt::Key_Home},
        {"End", Qt::Key_End},
        {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown},
        {"Shift", Qt::Key_Shift},
        {"Control", Qt::Key_Control},
        {"Alt", Qt::Key_Alt},
        {"Meta", Qt::Key_Meta},
    };
    for (const auto& [browserName, key] : kKeys) {
        if (name == browserName) {
            return key;
        }
    }
    // A letter or digit with Ctrl (Ctrl+A, Ctrl+C): the key of its capital.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
        }
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return static_cast<Qt::Key>(c);
        }
    }
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers ModifiersOf(int bits) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (bits & 1) != 0);
    modifiers.setFlag(Qt::ControlModifier, (bits & 2) != 0 || (bits & 8) != 0);
    modifiers.setFlag(Qt::AltModifier, (bits & 4) != 0);
    return modifiers;
}

class OnScreenKeyboard : public QPlatformInputContext {
  public:
    OnScreenKeyboard() {
        CreateKeyboardElement();
        qApp->installEventFilter(&tapWatch_);
    }
    ~OnScreenKeyboard() override { qApp->removeEventFilter(&tapWatch_); }

    bool isValid() const override { return true; }

    void showInputPanel() override {
        if (!WantsDigits(QGuiApplication::focusObject())) {
            hideInputPanel();
            return;
        }
        Place();
        emitInputPanelVisibleChanged();
    }

    void hideInputPanel() override {
        BlurKeyboardElement();
        emitInputPanelVisibleChanged();
    }

    bool isInputPanelVisible() const override { return KeyboardElementFocused(); }

    // The keyboard closes when the focus leaves the field: a tap on a
    // button, a radio button, the lesson panel or a result.
    void setFocusObject(QObject* object) override {
        if (!WantsDigits(object)) {
            hideInputPanel();
        }
    }

    void update(Qt::InputMethodQueries queries) override {
        QPlatformInputContext::update(queries);
        if (KeyboardElementFocused()) {
            Place();
        }
    }

    // From the keyboard element.
    void Text(const QString& text) {
        QObject* const target = QGuiApplication::focusObject();
        if (target == nullptr) {
            return;
        }
        // One character at a time, so that each digit lands once and in
        // order and each refused character is told as typed.
        for (const QChar c : text) {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QCoreApplication::sendEvent(target, &event);
        }
    }

    void Key(const std::string& name, int modifiers, bool press) {
        const Qt::Key key = KeyNamed(name);
        if (key == Qt::Key_unknown) {
            return;
        }
        QString text;
        if (key == Qt::Key_Backspace) {
            text = QString(QChar(0x08));
        } else if (key == Qt::Key_Return) {
            text = QStringLiteral("\r");
        } else if (key == Qt::Key_Tab) {
            text = QStringLiteral("\t");
        } else if (key == Qt::Key_Delete) {
            text = QString(QChar(0x7F));
        }
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            QGuiApplication::focusWindow(), press ? QEvent::KeyPress : QEvent::KeyRelease, key,
            ModifiersOf(modifiers), text);
    }

  private:
    // The element over the focused field, with the focus. The field's
    // rectangle on its window, on the screen, then in the page's pixels, as
    // Qt scales the page.
    void Place() {
        QWindow* const window = QGuiApplication::focusWindow();
        if (window == nullptr) {
            return;
        }
        const QRectF item = inputItemRectangle();
        const QPoint topLeft = window->mapToGlobal(item.topLeft().toPoint());
        const QPoint native = QHighDpi::toNativeGlobalPosition(topLeft, window);
        const qreal scale = QHighDpiScaling::factor(window);
        const QRectF field(native, item.size() * scale);
        FocusKeyboardElement(field.x(), field.y(), field.width(), field.height());
    }

    // A tap that gave a field the focus opens the keyboard at its release,
    // while the browser still counts it as the user's gesture: Qt itself
    // asks for the keyboard only on a second tap on a focused field.
    class TapWatch : public QObject {
      public:
        explicit TapWatch(OnScreenKeyboard* keyboard) : keyboard_(keyboard) {}

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType()) {
                return false;
            }
            const auto* release = static_cast<const QMouseEvent*>(event);
            if (release->source() == Qt::MouseEventNotSynthesized ||
                release->button() != Qt::LeftButton) {
                return false;
            }
            QObject* const focus = QGuiApplication::focusObject();
            if (watched == focus && WantsDigits(focus) && !KeyboardElementFocused()) {
                keyboard_->showInputPanel();
            }
            return false;
        }

      private:
        OnScreenKeyboard* keyboard_;
    };

    TapWatch tapWatch_{this};
};

QPointer<QObject> keyboardContext;

OnScreenKeyboard* Current() {
    return static_cast<OnScreenKeyboard*>(keyboardContext.data());
}

void KeyboardText(const std::string& text) {
    if (OnScreenKeyboard* const keyboard = Current()) {
        keyboard->Text(QString::fromStdString(text));
    }
}

void KeyboardKey(const std::string& key, int modifiers, bool press) {
    if (OnScreenKeyboard* const keyboard = Current()) {
        keyboard->Key(key, modifiers, press);
    }
}

// A paste into the focused field, as Ctrl+V pastes: the text on Qt's
// clipboard, then the field's own paste.
void KeyboardPaste(const std::string& text) {
    if (OnScreenKeyboard* const keyboard = Current()) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        keyboard->Key("v", 2, true);
        keyboard->Key("v", 2, false);
    }
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_on_screen_keyboard) {
    emscripten::function("geometrieKeyboardText", &KeyboardText);
    emscripten::function("geometrieKeyboardKey", &KeyboardKey);
    emscripten::function("geometrieKeyboardPaste", &KeyboardPaste);
}

class GeometrieInputContextPlugin : public QPlatformInputContextPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformInputContextFactoryInterface_iid FILE
                      "on_screen_keyboard_wasm.json")

  public:
    QPlatformInputContext* create(const QString& key, const QStringList&) override {
        if (key != QLatin1String(kInputContextKey)) {
            return nullptr;
        }
        auto* const keyboard = new OnScreenKeyboard;
        keyboardContext = keyboard;
        return keyboard;
    }
};

void PrepareOnScreenKeyboard() {
    if (TouchPoints() > 0) {
        qputenv("QT_IM_MODULE", kInputContextKey);
    }
}

#include "on_screen_keyboard_wasm.moc"

Q_IMPORT_PLUGIN(GeometrieInputContextPlugin)

// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>
#include <emscripten/bind.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include "app/pointer_leave.h"

namespace {

// As a desktop system does: a Leave for the window under the pointer's last
// place, which Qt hands on to the control there. Where Qt itself has told
// the window already (the pointer crossed the canvas around it first), no
// window is there any more.
void OnPointerLeftCanvas() {
    if (QWindow* const window = QGuiApplication::topLevelAt(QCursor::pos())) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window, &leave);
    }
}

}  // namespace

EMSCRIPTEN_BINDINGS(geometrie_pointer_leave) {
    emscripten::function("geometriePointerLeftCanvas", &OnPointerLeftCanvas);
}

// The page gives Qt its canvas as the module's container element (web/page.js).
void WatchPointerLeavingScreen() {
    // clang-format off
    EM_ASM({
        for (const element of Module.qtContainerElements || []) {
            element.addEventListener('pointerleave', function(event) {
                if (event.pointerType === 'mouse') {
                    Module.geometriePointerLeftCanvas();
                }
            });
        }
    });
    // clang-format on
}

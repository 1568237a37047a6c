// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_field.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

#include "ui/guard.h"
#include "ui/refused_key_notice.h"
#include "ui/system_clipboard.h"

namespace {

// Typed text other than the digits 0 to 9; control characters (Backspace,
// Tab, Enter) and shortcuts such as Ctrl+V are not typed text.
bool IsRefusedTyping(const QString& text, Qt::KeyboardModifiers modifiers) {
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return false;
        }
        if (c < u'0' || c > u'9') {
            return true;
        }
    }
    return false;
}

// The Paste entry of QLineEdit's menu: its text in the user's language,
// with the shortcut after a tab.
QAction* PasteAction(const QMenu& menu) {
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        if (action->text().section(u'\t', 0, 0) == paste) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // A disabled or read-only field keeps the white ground of an editable
    // one; only its text is greyed.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Base,
                     colours.color(QPalette::Active, QPalette::Base));
    setPalette(colours);
    longPress_.setSingleShot(true);
    longPress_.setInterval(kLongPress);
    connect(&longPress_, &QTimer::timeout, this,
            [this] { Guarded(this, [this] { OpenMenuAfterLongPress(); }); });
}

void TEdit::setNumbersOnly(bool numbersOnly) {
    numbersOnly_ = numbersOnly;
    setInputMethodHints(numbersOnly ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

// Qt's own menu, whose Paste takes the system's clipboard as Ctrl+V does:
// offered unless the clipboard is known to hold no text.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    Guarded(this, [this, event] {
        QMenu* const menu = createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* const pasteEntry = PasteAction(*menu);
        if (pasteEntry != nullptr && !isReadOnly()) {
            pasteEntry->disconnect(this);
            pasteEntry->setEnabled(true);
            connect(pasteEntry, &QAction::triggered, this,
                    [this] { FetchClipboardText(this, [this] { paste(); }); });
            QueryClipboardText(pasteEntry,
                               [pasteEntry](bool hasText) { pasteEntry->setEnabled(hasText); });
        }
        menu->popup(event->globalPos());
    });
}

// A finger resting on the field opens its menu, where a mouse has its right
// button; a finger that moves selects or scrolls instead.
void TEdit::mousePressEvent(QMouseEvent* event) {
    WatchForLongPress(*event);
    QLineEdit::mousePressEvent(event);
}

// A second tap soon after the first is a double click to Qt; resting there
// opens the menu all the same.
void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    WatchForLongPress(*event);
    QLineEdit::mouseDoubleClickEvent(event);
}

void TEdit::WatchForLongPress(const QMouseEvent& press) {
    menuOpenedByPress_ = false;
    if (press.source() != Qt::MouseEventNotSynthesized && press.button() == Qt::LeftButton) {
        pressedAt_ = press.position().toPoint();
        longPress_.start();
    }
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (longPress_.isActive() && (event->position().toPoint() - pressedAt_).manhattanLength() >
                                     QApplication::styleHints()->startDragDistance()) {
        longPress_.stop();
    }
    QLineEdit::mouseMoveEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    longPress_.stop();
    if (menuOpenedByPress_) {
        menuOpenedByPress_ = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::OpenMenuAfterLongPress() {
    menuOpenedByPress_ = true;
    QContextMenuEvent menuEvent(QContextMenuEvent::Other, pressedAt_, mapToGlobal(pressedAt_));
    contextMenuEvent(&menuEvent);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (numbersOnly_ && !isReadOnly() && IsRefusedTyping(event->text(), event->modifiers())) {
        event->accept();
        // Alt with a letter is a shortcut that found no control, not typing.
        if (!(event->modifiers() & Qt::AltModifier)) {
            ExplainRefusal(event->text());
            return;
        }
    } else {
        QLineEdit::keyPressEvent(event);
    }
    if (notice_ != nullptr) {
        notice_->FieldKeyPressed(*event);
    }
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (numbersOnly_ && IsRefusedTyping(event->commitString(), Qt::NoModifier)) {
        event->accept();
        ExplainRefusal(event->commitString());
        return;
    }
    if (notice_ != nullptr && !event->commitString().isEmpty()) {
        notice_->Dismiss();
    }
    QLineEdit::inputMethodEvent(event);
}

void TEdit::ExplainRefusal(const QString& refused) {
    Guarded(this, [this, &refused] {
        // A dismissed notice is on its way out; the next one is new.
        if (notice_ == nullptr || notice_->isHidden()) {
            notice_ = new RefusedKeyNotice(this);
        }
        notice_->Show(refused);
    });
}

void SetShownText(QLineEdit& field, const QString& text) {
    field.setText(text);
    field.setCursorPosition(0);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_field.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include "ui/guard.h"
#include "ui/refused_key_notice.h"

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

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // A disabled or read-only field keeps the white ground of an editable
    // one; only its text is greyed.
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Base,
                     colours.color(QPalette::Active, QPalette::Base));
    setPalette(colours);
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

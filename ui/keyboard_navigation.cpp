// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard_navigation.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include "ui/guard.h"

namespace {

class ArrowKeyNavigation : public QObject {
  public:
    ArrowKeyNavigation(QWidget* window, std::vector<QWidget*> order)
        : QObject(window), order_(std::move(order)) {
        for (QWidget* control : order_) {
            control->installEventFilter(this);
            if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
                    if (checked) {
                        KeepCheckedRadioButtonTabStop();
                    }
                });
            }
        }
        KeepCheckedRadioButtonTabStop();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            return false;
        }
        int step = 0;
        switch (key->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down:
                step = 1;
                break;
            case Qt::Key_Left:
            case Qt::Key_Up:
                step = -1;
                break;
            default:
                return false;
        }
        // Fields and the text panel use the arrow keys themselves.
        if (qobject_cast<QLineEdit*>(watched) != nullptr ||
            qobject_cast<QAbstractScrollArea*>(watched) != nullptr) {
            return false;
        }
        Guarded(watched,
                [this, watched, step] { MoveFocus(static_cast<QWidget*>(watched), step); });
        return true;
    }

  private:
    // Of the radio buttons only the checked one is a tab stop. Qt moves the
    // tab stop to the radio button that last took the focus, which is not
    // the checked one while none has had the focus yet or after one was
    // checked without it (by the program or a screen reader).
    void KeepCheckedRadioButtonTabStop() {
        for (QWidget* control : order_) {
            if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                const Qt::FocusPolicy policy = radio->focusPolicy();
                radio->setFocusPolicy(radio->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
            }
        }
    }

    void MoveFocus(QWidget* from, int step) {
        const auto count = static_cast<int>(order_.size());
        int index =
            static_cast<int>(std::find(order_.begin(), order_.end(), from) - order_.begin());
        for (int tries = 0; tries < count; ++tries) {
            index = (index + step + count) % count;
            QWidget* target = order_[index];
            if (target->isEnabled() && target->isVisible()) {
                target->setFocus(Qt::OtherFocusReason);
                if (auto* radio = qobject_cast<QRadioButton*>(target);
                    radio != nullptr && !radio->isChecked()) {
                    radio->setChecked(true);
                }
                return;
            }
        }
    }

    std::vector<QWidget*> order_;
};

}  // namespace

void InstallArrowKeyNavigation(QWidget* window, std::vector<QWidget*> order) {
    new ArrowKeyNavigation(window, std::move(order));
}

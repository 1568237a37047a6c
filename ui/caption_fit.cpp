// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/caption_fit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

namespace {

// The width `control`'s caption needs (for a check box or radio button the
// style's mark and spacing too), or 0 for a control without one.
int CaptionWidth(const QWidget* control) {
    if (qobject_cast<const QLabel*>(control) != nullptr ||
        qobject_cast<const QCheckBox*>(control) != nullptr ||
        qobject_cast<const QRadioButton*>(control) != nullptr) {
        return control->sizeHint().width();
    }
    return 0;
}

}  // namespace

void FitCaptions(QWidget* window) {
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isWindow()) {
            continue;
        }
        const int needed = CaptionWidth(control);
        if (needed > control->width()) {
            control->resize(needed, control->height());
        }
    }
}

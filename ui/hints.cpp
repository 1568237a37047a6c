// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/hints.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr char kHintProperty[] = "hint";
constexpr char kShowHintProperty[] = "showHint";

class HintStyle : public QProxyStyle {
  public:
    explicit HintStyle(const HintTimes& times) : times_(times) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
            case SH_ToolTip_WakeUpDelay:
                return static_cast<int>(times_.pause.count());
            case SH_ToolTip_FallAsleepDelay:
                // Qt's own quick follow-up (a fixed 20 ms, every other
                // control) is off: the filter shows the next control's
                // hint itself.
                return 0;
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

  private:
    HintTimes times_;
};

// Qt lets a tool tip fade out for a moment when asked to hide it; closing
// its window hides it at once, as Qt itself does at a click.
void HideHintNow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            window->close();
        }
    }
}

class HintFilter : public QObject {
  public:
    HintFilter(const HintTimes& times, QObject* parent) : QObject(parent), times_(times) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        if (event->type() == QEvent::KeyPress && QToolTip::isVisible()) {
            // Any key, as a click: Qt's tool tips stay on a key press.
            HideHintNow();
            return false;
        }
        if (event->type() == QEvent::Leave && widget == shownFor_) {
            shownFor_ = nullptr;
        }
        if (event->type() == QEvent::Enter && QToolTip::isVisible() && Shows(widget)) {
            // While a hint is showing, the next control's follows after the
            // short pause instead of the whole one.
            QTimer::singleShot(times_.shortPause, Qt::PreciseTimer, this,
                               [this, next = QPointer<QWidget>(widget)] {
                                   if (next != nullptr && next->underMouse() && Shows(next)) {
                                       Show(next, QCursor::pos());
                                   }
                               });
            return false;
        }
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        // The deepest control under the mouse answers for the whole stack.
        if (!Shows(widget)) {
            QToolTip::hideText();
        } else {
            Show(widget, static_cast<QHelpEvent*>(event)->globalPos());
        }
        return true;
    }

  private:
    static bool Shows(const QWidget* control) {
        return ShowHint(control) && control->isEnabled() && !Hint(control).isEmpty();
    }

    // Once per visit: a control whose hint has shown shows it again only
    // after the mouse has left it.
    void Show(QWidget* control, QPoint globalPos) {
        if (control == shownFor_) {
            return;
        }
        QToolTip::showText(globalPos, Hint(control), control, QRect(),
                           static_cast<int>(times_.hidePause.count()));
        shownFor_ = control;
    }

    HintTimes times_;
    QPointer<QWidget> shownFor_;
};

}  // namespace

void SetHint(QWidget* control, const QString& hint) {
    control->setProperty(kHintProperty, hint);
    // Screen readers read the hint as the control's description.
    control->setAccessibleDescription(hint);
}

QString Hint(const QWidget* control) {
    return control->property(kHintProperty).toString();
}

void SetShowHint(QWidget* control, bool show) {
    control->setProperty(kShowHintProperty, show);
}

bool ShowHint(const QWidget* control) {
    return control->property(kShowHintProperty).toBool();
}

void InstallHints(const HintTimes& times) {
    QApplication::setStyle(new HintStyle(times));
    qApp->installEventFilter(new HintFilter(times, qApp));
}

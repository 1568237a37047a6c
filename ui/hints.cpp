#include "ui/hints.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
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
                return static_cast<int>(times_.shortPause.count());
            default:
                return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }

  private:
    HintTimes times_;
};

class HintFilter : public QObject {
  public:
    HintFilter(const HintTimes& times, QObject* parent) : QObject(parent), times_(times) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Leave && widget == shownFor_) {
            shownFor_ = nullptr;
        }
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        // The deepest control under the mouse answers for the whole stack.
        const bool shows = ShowHint(widget) && widget->isEnabled() && !Hint(widget).isEmpty();
        if (shows && widget != shownFor_) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), Hint(widget), widget, QRect(),
                               static_cast<int>(times_.hidePause.count()));
            shownFor_ = widget;
        } else if (!shows) {
            QToolTip::hideText();
        }
        return true;
    }

  private:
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

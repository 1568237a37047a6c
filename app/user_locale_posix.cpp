// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/user_locale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

namespace {

// Qt tells of a new system locale with a LocaleChange event to the
// application object.
class LocaleChangeFilter : public QObject {
  public:
    LocaleChangeFilter(QObject* context, std::function<void()> changed)
        : QObject(context), changed_(std::move(changed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
            changed_();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> changed_;
};

}  // namespace

NumberFormat LoadNumberFormat() {
    return NumberFormatFor(QLocale::system().decimalPoint().toStdU16String());
}

// Qt reads LANGUAGE, then LC_ALL, LC_MESSAGES and LANG.
QStringList UserLanguages() {
    return QLocale::system().uiLanguages();
}

void WatchUserLocale(QObject* context, std::function<void()> changed) {
    QCoreApplication::instance()->installEventFilter(
        new LocaleChangeFilter(context, std::move(changed)));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/user_locale.h"

#include <windows.h>

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include "app/native_events_win.h"

namespace {

// The system broadcasts WM_SETTINGCHANGE to every top-level window when the
// user changes a setting; the format is read again after the message, between
// two events.
class SettingChangeFilter : public QAbstractNativeEventFilter {
  public:
    SettingChangeFilter(QObject* context, std::function<void()> changed)
        : context_(context), changed_(std::move(changed)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType == "windows_generic_MSG" &&
            static_cast<const MSG*>(message)->message == WM_SETTINGCHANGE && context_ != nullptr) {
            QMetaObject::invokeMethod(context_, changed_, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QPointer<QObject> context_;
    std::function<void()> changed_;
};

}  // namespace

NumberFormat LoadNumberFormat() {
    wchar_t separator[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                         LOCALE_NAME_MAX_LENGTH);
    if (length <= 1) {
        return NumberFormatFor(u"");
    }
    return NumberFormatFor(std::u16string_view(reinterpret_cast<const char16_t*>(separator),
                                               static_cast<std::size_t>(length - 1)));
}

// Qt asks the system for the user's display languages.
QStringList UserLanguages() {
    return QLocale::system().uiLanguages();
}

void WatchUserLocale(QObject* context, std::function<void()> changed) {
    InstallNativeEventFilter(context, new SettingChangeFilter(context, std::move(changed)));
}

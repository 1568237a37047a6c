// SPDX-License-Identifier: GPL-3.0-or-later
// The user's regional settings on Windows: the decimal separator follows a
// change made while the program runs, once the system announces it.
#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QtTest>
#include <memory>

#include "app/user_locale.h"

namespace {

QString UserDecimalSeparator() {
    wchar_t text[LOCALE_NAME_MAX_LENGTH] = {};
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, LOCALE_NAME_MAX_LENGTH);
    return QString::fromWCharArray(text);
}

bool SetUserDecimalSeparator(const QString& separator) {
    return SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL,
                          reinterpret_cast<const wchar_t*>(separator.utf16())) != FALSE;
}

// What the system sends every top-level window after the user's change,
// handed to the program's filters as the windows platform hands them the
// messages of its windows. (Windows refuses to post this message.)
void AnnounceRegionalSettingsChange() {
    static const wchar_t kArea[] = L"intl";
    MSG message{};
    message.message = WM_SETTINGCHANGE;
    message.lParam = reinterpret_cast<LPARAM>(kArea);
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message,
                                                            &result);
}

}  // namespace

class UserLocaleTest : public QObject {
    Q_OBJECT

    QString saved_;

  private slots:
    void init() { saved_ = UserDecimalSeparator(); }
    void cleanup() { SetUserDecimalSeparator(saved_); }

    void separatorFollowsTheUsersChange_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("point") << ".";
        QTest::newRow("comma") << ",";
    }
    void separatorFollowsTheUsersChange() {
        QFETCH(QString, separator);
        const QString other = separator == "." ? "," : ".";
        QVERIFY(SetUserDecimalSeparator(other));
        QCOMPARE(QString(QChar(LoadNumberFormat().DecimalSeparator)), other);

        const auto context = std::make_unique<QObject>();
        int calls = 0;
        char16_t seen = 0;
        WatchUserLocale(context.get(), [&] {
            ++calls;
            seen = LoadNumberFormat().DecimalSeparator;
        });
        QVERIFY(SetUserDecimalSeparator(separator));
        AnnounceRegionalSettingsChange();
        QTRY_COMPARE(calls, 1);
        QCOMPARE(QString(QChar(seen)), separator);
    }

    // Once its owner is gone, a change calls nobody.
    void watchEndsWithItsOwner() {
        auto context = std::make_unique<QObject>();
        int calls = 0;
        WatchUserLocale(context.get(), [&] { ++calls; });
        context.reset();
        AnnounceRegionalSettingsChange();
        QTest::qWait(100);
        QCOMPARE(calls, 0);
    }
};

QTEST_GUILESS_MAIN(UserLocaleTest)
#include "user_locale_win_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the user's language: the fields' right-click menus as
// the program shows them, in the language this process's environment names
// (EXPECTED_QT_LANGUAGE, set with the locale by CMake: Czech, or English
// where Qt has no translation for the user's language); and Qt's translation
// as it is looked up, from folders with and without it.
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWindow>
#include <QtTest>

#include "app/application.h"
#include "app/qt_translations.h"
#include "app_harness.h"
#include "ui/form1.h"

namespace {

// An entry's text without its shortcut; a separator is "".
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        entries << action->text().section(u'\t', 0, 0);
    }
    return entries;
}

const QStringList kCzechEditing{QStringLiteral("&Zpět"),
                                QStringLiteral("&Znovu"),
                                QString(),
                                QStringLiteral("&Vyjmout"),
                                QStringLiteral("&Kopírovat"),
                                QStringLiteral("&Vložit"),
                                QStringLiteral("Smazat"),
                                QString(),
                                QStringLiteral("Vybrat vše")};
const QStringList kEnglishEditing{"&Undo",  "&Redo",  "", "Cu&t",      "&Copy",
                                  "&Paste", "Delete", "", "Select All"};

bool Czech() {
    return qEnvironmentVariable("EXPECTED_QT_LANGUAGE") == QLatin1String("cs");
}

}  // namespace

class QtTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QStringList({"cs", "en"}).contains(qEnvironmentVariable("EXPECTED_QT_LANGUAGE")),
                 "EXPECTED_QT_LANGUAGE names the language of Qt's texts: cs or en");
    }

    // A right click on a field opens Qt's menu in the user's language.
    void fieldMenuSpeaksTheUsersLanguage_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("czech");
        QTest::addColumn<QStringList>("english");
        QTest::newRow("input_field") << "Edit1" << kCzechEditing << kEnglishEditing;
        QTest::newRow("result_field")
            << "Edit7"
            << QStringList{QStringLiteral("&Kopírovat"), QString(), QStringLiteral("Vybrat vše")}
            << QStringList{"&Copy", "", "Select All"};
        QStringList czechPanel = kCzechEditing;
        czechPanel[3] = QStringLiteral("Vyj&mout");
        QTest::newRow("lesson_panel") << "Memo1" << czechPanel << kEnglishEditing;
    }
    void fieldMenuSpeaksTheUsersLanguage() {
        QFETCH(QString, field);
        QFETCH(QStringList, czech);
        QFETCH(QStringList, english);
        ProgramUnderTest program;
        program.Start();
        QVERIFY(program.ShowMainWindow());
        auto* control = Form1->findChild<QWidget*>(field);
        QVERIFY(control != nullptr);

        QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {},
                          control->mapTo(Form1, control->rect().center()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        const QStringList entries = Entries(*menu);
        menu->close();
        QCOMPARE(entries, Czech() ? czech : english);
        QCOMPARE(program.Finish(), QStringList());
    }

    // The lookup itself, in an application of its own: the first of the
    // user's languages with a readable file wins; English first, or nothing
    // readable, leaves Qt's English texts, and nothing is reported.
    void translationIsLookedUpInTheFolder_data() {
        QTest::addColumn<QString>("folder");  // "qt": this system's; "empty", "missing", "broken"
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("translated");
        QTest::newRow("czech") << "qt" << QStringList{"cs-CZ", "cs"} << true;
        QTest::newRow("first_language_has_none")
            << "qt" << QStringList{"sv-SE", "sv", "cs-CZ"} << true;
        QTest::newRow("english_before_czech") << "qt" << QStringList{"en-US", "cs-CZ"} << false;
        QTest::newRow("c_locale") << "qt" << QStringList{"C"} << false;
        QTest::newRow("no_languages") << "qt" << QStringList{} << false;
        QTest::newRow("empty_folder") << "empty" << QStringList{"cs-CZ", "cs"} << false;
        QTest::newRow("missing_folder") << "missing" << QStringList{"cs-CZ", "cs"} << false;
        QTest::newRow("unreadable_file") << "broken" << QStringList{"cs-CZ", "cs"} << false;
    }
    void translationIsLookedUpInTheFolder() {
        QFETCH(QString, folder);
        QFETCH(QStringList, languages);
        QFETCH(bool, translated);
        int argc = 1;
        char name[] = "app_qt_texts_test";
        char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QString path = QtTranslationsFolder();
        if (folder == "empty") {
            path = scratch.path();
        } else if (folder == "missing") {
            path = scratch.filePath("none");
        } else if (folder == "broken") {
            path = scratch.path();
            QFile file(scratch.filePath("qtbase_cs.qm"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("not a translation") > 0);
        }

        const std::unique_ptr<QTranslator> translation = InstallQtTranslation(path, languages);

        QCOMPARE(translation != nullptr, translated);
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QCOMPARE(Entries(*menu), translated ? kCzechEditing : kEnglishEditing);
    }
};

GEOMETRIE_APP_TEST_MAIN(QtTextsTest)
#include "app_qt_texts_test.moc"

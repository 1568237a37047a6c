// SPDX-License-Identifier: GPL-3.0-or-later
// The outline of the program's accessible objects that the page mirrors for
// the browser's screen readers: every control with the name, role and state
// a desktop screen reader gives it, the frame "Geometrické útvary" holding
// its radio buttons, no labels and no credit line; the outline following the
// program (a shape chosen, a result, a refused key, the error box); the
// actions a screen reader asks for reaching the controls; texts as texts.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <optional>

#include "app/accessible_outline.h"
#include "app/application.h"
#include "app_harness.h"
#include "calc/number_text.h"
#include "content/text_decoding.h"
#include "ui/form1.h"
#include "ui/memo_text.h"

namespace {

std::optional<OutlineNode> Find(const QString& role, const QString& name) {
    std::optional<OutlineNode> found;
    for (const OutlineNode& node : AccessibleOutline()) {
        if (node.role == role && node.name == name) {
            if (found) {
                qWarning("two %s nodes named %s", qPrintable(role), qPrintable(name));
                return std::nullopt;
            }
            found = node;
        }
    }
    return found;
}

QString NameOf(QAccessible::Id id) {
    for (const OutlineNode& node : AccessibleOutline()) {
        if (node.id == id) {
            return node.name;
        }
    }
    return QStringLiteral("<none>");
}

QAccessible::Id IdOf(const QString& role, const QString& name) {
    const std::optional<OutlineNode> node = Find(role, name);
    return node ? node->id : 0;
}

QStringList FocusedNames() {
    QStringList names;
    for (const OutlineNode& node : AccessibleOutline()) {
        if (node.focused) {
            names << node.role + u' ' + node.name;
        }
    }
    return names;
}

const QString kCaption = QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců");
const QString kShapes = QStringLiteral("Geometrické útvary");

}  // namespace

class AccessibleOutlineTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        program_.Start();
        QVERIFY(program_.ShowMainWindow());
    }
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    // The window after start-up, with the rectangle chosen.
    void controlsOfTheWindow_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("checked");
        // clang-format off
        QTest::newRow("window")      << "region"     << kCaption                      << ""       << false << false << false;
        QTest::newRow("a")           << "textbox"    << "Strana a"                    << kCaption << false << false << false;
        QTest::newRow("b")           << "textbox"    << "Strana b"                    << kCaption << false << false << false;
        QTest::newRow("c")           << "textbox"    << "Strana c"                    << kCaption << true  << false << false;
        QTest::newRow("d")           << "textbox"    << "Strana d"                    << kCaption << true  << false << false;
        QTest::newRow("v")           << "textbox"    << "Výška v"                     << kCaption << true  << false << false;
        QTest::newRow("r")           << "textbox"    << "Poloměr r"                   << kCaption << true  << false << false;
        QTest::newRow("perimeter")   << "textbox"    << "Obvod"                       << kCaption << false << true  << false;
        QTest::newRow("area")        << "textbox"    << "Obsah"                       << kCaption << false << true  << false;
        QTest::newRow("shapes")      << "radiogroup" << kShapes                       << kCaption << false << false << false;
        QTest::newRow("rectangle")   << "radio"      << "Obdélník"                    << kShapes  << false << false << true;
        QTest::newRow("triangle")    << "radio"      << "Trojúhelník"                 << kShapes  << false << false << false;
        QTest::newRow("trapezoid")   << "radio"      << "Lichoběžník"                 << kShapes  << false << false << false;
        QTest::newRow("circle")      << "radio"      << "Kružnice"                    << kShapes  << false << false << false;
        QTest::newRow("calculate")   << "button"     << "Výpočet"                     << kCaption << false << false << false;
        QTest::newRow("assignment")  << "button"     << "Zadání"                      << kCaption << false << false << false;
        QTest::newRow("fragments")   << "checkbox"   << "Zobrazit fragmenty programu" << kCaption << false << false << false;
        QTest::newRow("advanced")    << "checkbox"   << "Pokročilé řešení"            << kCaption << false << false << false;
        // The picture's text alternative is the shape it shows.
        QTest::newRow("picture")     << "img"        << "Obdélník"                    << kCaption << false << false << false;
        // clang-format on
    }
    void controlsOfTheWindow() {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(bool, disabled);
        QFETCH(bool, readOnly);
        QFETCH(bool, checked);
        const std::optional<OutlineNode> node = Find(role, name);
        QVERIFY2(node, qPrintable(role + u' ' + name));
        QCOMPARE(node->parent == 0 ? QString() : NameOf(node->parent), parent);
        QCOMPARE(node->disabled, disabled);
        QCOMPARE(node->readOnly, readOnly);
        QCOMPARE(node->checked, checked);
        QVERIFY(!node->modal);
    }

    // Hints describe their controls; the lesson panel is a document holding
    // the lesson's text; labels and the credit line are no nodes.
    void descriptionsPanelAndWhatIsLeftOut() {
        QCOMPARE(Find("textbox", "Strana a")->description,
                 QStringLiteral("Zadejte vstupní parametry obrazců"));
        QCOMPARE(Find("img", "Obdélník")->description,
                 QStringLiteral("Popis a značení základních geometrických obrazců"));
        QStringList documents;
        QStringList roles;
        for (const OutlineNode& node : AccessibleOutline()) {
            roles << node.role;
            if (node.role == QLatin1String("document")) {
                documents << node.value;
            }
        }
        QCOMPARE(documents,
                 QStringList{DecodeLessonText(ShippedContent("uvod.txt"))
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
        // Eight labels, the credit line: none of them.
        QVERIFY2(!roles.contains("paragraph"), qPrintable(roles.join(' ')));
        QCOMPARE(roles.count("textbox"), 8);
    }

    // A screen reader chooses the circle, types the radius and presses
    // "Výpočet": the outline shows each step.
    void followsTheProgram() {
        QVERIFY(DoOutlineAction(IdOf("radio", "Kružnice"), OutlineAction::Press));
        QTRY_VERIFY(Find("radio", "Kružnice")->checked);
        QVERIFY(!Find("radio", "Obdélník")->checked);
        QVERIFY(!Find("textbox", "Poloměr r")->disabled);
        QVERIFY(Find("textbox", "Strana a")->disabled);
        QVERIFY(Find("img", "Kružnice"));
        QVERIFY(!Find("img", "Obdélník"));

        Form1->Edit6->clear();
        QVERIFY(TypeIntoOutlineNode(IdOf("textbox", "Poloměr r"), QStringLiteral("10")));
        QCOMPARE(Find("textbox", "Poloměr r")->value, QStringLiteral("10"));
        QCOMPARE(FocusedNames(), QStringList{"textbox Poloměr r"});

        QVERIFY(DoOutlineAction(IdOf("button", "Výpočet"), OutlineAction::Press));
        // In the user's decimal format (a comma on a Czech Windows).
        const QChar separator(ProgramNumberFormat().DecimalSeparator);
        QTRY_COMPARE(Find("textbox", "Obvod")->value,
                     QStringLiteral("62") + separator + "8318530717959");
        QCOMPARE(Find("textbox", "Obsah")->value,
                 QStringLiteral("314") + separator + "159265358979");

        QVERIFY(
            DoOutlineAction(IdOf("checkbox", "Zobrazit fragmenty programu"), OutlineAction::Press));
        QTRY_VERIFY(Find("checkbox", "Zobrazit fragmenty programu")->checked);
    }

    // The focus a screen reader gives goes to the control; a disabled field
    // and a node that is gone take none.
    void focusAction() {
        QVERIFY(DoOutlineAction(IdOf("textbox", "Strana b"), OutlineAction::Focus));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
        QCOMPARE(FocusedNames(), QStringList{"textbox Strana b"});
        QVERIFY(!DoOutlineAction(IdOf("textbox", "Strana c"), OutlineAction::Focus));
        QVERIFY(!DoOutlineAction(IdOf("textbox", "Strana c"), OutlineAction::Press));
        QVERIFY(!DoOutlineAction(0, OutlineAction::Press));
        QVERIFY(!TypeIntoOutlineNode(0, QStringLiteral("1")));
        QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
    }

    // Typing goes through the field's own rule: a letter is refused and the
    // notice is a status, read with its title and text.
    void refusedTypingIsAStatus() {
        Form1->Edit1->clear();
        QVERIFY(TypeIntoOutlineNode(IdOf("textbox", "Strana a"), QStringLiteral("1x")));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("1"));
        QTRY_VERIFY(Find("status", "Nepřijatelný znak"));
        QVERIFY2(Find("status", "Nepřijatelný znak")
                     ->description.startsWith(QStringLiteral("Sem lze psát jen číslice 0 až 9.")),
                 qPrintable(Find("status", "Nepřijatelný znak")->description));
        // The next key ends it.
        QVERIFY(TypeIntoOutlineNode(IdOf("textbox", "Strana a"), QStringLiteral("2")));
        QTRY_VERIFY(!Find("status", "Nepřijatelný znak"));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("12"));
    }

    // The error box while it is open: a modal alert dialog named by its
    // caption, described by its message, its OK button focused.
    void errorBoxIsAnAlertDialog() {
        Form1->Edit1->setText(QStringLiteral("abc"));
        QList<OutlineNode> whileOpen;
        program_.Closer().whileOpen = [&whileOpen] {
            // Activated, as a window system activates a box it shows (the
            // offscreen platform does not).
            QApplication::activeModalWidget()->activateWindow();
            QVERIFY(QTest::qWaitFor([] {
                return QApplication::activeModalWidget()->isAncestorOf(QApplication::focusWidget());
            }));
            whileOpen = AccessibleOutline();
        };
        QVERIFY(DoOutlineAction(IdOf("button", "Výpočet"), OutlineAction::Press));
        QTRY_COMPARE(program_.Closer().Count(), 1);
        QCOMPARE(program_.Closer().Take().size(), 1);
        program_.Closer().whileOpen = nullptr;

        const auto box = std::find_if(
            whileOpen.cbegin(), whileOpen.cend(),
            [](const OutlineNode& n) { return n.role == QLatin1String("alertdialog"); });
        QVERIFY(box != whileOpen.cend());
        QCOMPARE(box->name, QStringLiteral("accessible_outline_test"));
        QCOMPARE(box->parent, 0u);
        QVERIFY(box->modal);
        QStringList inside;
        for (const OutlineNode& node : whileOpen) {
            if (node.parent == box->id) {
                inside << node.role + u' ' + node.name + (node.focused ? " focused" : "");
            }
        }
        QCOMPARE(inside, (QStringList{"paragraph 'abc' is not a valid floating point value.",
                                      "button OK focused"}));
        // Closed, it is gone from the outline.
        for (const OutlineNode& node : AccessibleOutline()) {
            QVERIFY(node.role != QLatin1String("alertdialog"));
        }
    }

    // A lesson file holding markup is read as its characters, also through
    // the JSON the page reads.
    void markupInALessonIsText() {
        const QByteArray markup = "<script>alert(1)</script><b>tučně</b> &amp;";
        QFile file(program_.Folder().FilePath("uvod.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\xEF\xBB\xBF" + markup);
        file.close();
        QVERIFY(DoOutlineAction(IdOf("button", "Zadání"), OutlineAction::Press));
        const QString expected = QString::fromUtf8(markup);
        QTRY_COMPARE(MemoText(*Form1->Memo1), expected);
        QString fromJson;
        for (const QJsonValue& node :
             QJsonDocument::fromJson(OutlineJson(AccessibleOutline())).array()) {
            if (node[QStringLiteral("role")] == QStringLiteral("document")) {
                fromJson = node[QStringLiteral("value")].toString();
            }
        }
        QCOMPARE(fromJson, expected);
    }

  private:
    ProgramUnderTest program_;
};

GEOMETRIE_APP_TEST_MAIN(AccessibleOutlineTest)
#include "accessible_outline_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The error report: one modal box per failure, its caption, text, icon and
// button; the window going on afterwards; the start-up handler failing before
// the window is shown; and the fatal box when the window cannot be built.
#include <QClipboard>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QtTest>

#include "app/application.h"
#include "app_harness.h"
#include "content/content_errors.h"
#include "content/jpeg_picture.h"
#include "tests/support/system_facts.h"
#include "ui/form1.h"
#include "ui/hints.h"
#include "ui/window_errors.h"

namespace {

// The cast gives null for an empty picture and for a graphic of another kind; both then come back
// as an empty array, so a comparison with a file's bytes fails instead of crashing.
QByteArray ShownPictureBytes() {
    const auto* picture = dynamic_cast<const JpegPicture*>(Form1->Image1->Picture.GetGraphic());
    return picture != nullptr ? picture->Bytes() : QByteArray();
}

// Replaces the whole content, because insert() overwrites the selection; an empty text therefore
// clears the field. No key events are sent, so text such as "abc" gets into a field that refuses
// typed letters.
void Paste(QLineEdit* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    field->insert(text);
}

// A click as the window system delivers it to the window, where a modal box
// can block it (a click sent to the widget itself would bypass that).
void ClickThroughWindowSystem(QWidget* control) {
    // The click goes to the native window, so the control's centre has to be translated into the
    // form's coordinates. The form must have been shown first: windowHandle() is null as long as
    // no native window exists.
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(Form1, control->rect().center()));
}

// A window whose timer cannot be had: it is built, then fails.
class WindowWithoutTimer : public TForm1 {
  public:
    // The TForm1 part is complete when this body throws, so unwinding runs its destructor. That
    // makes it a different case from a factory that throws before any form exists.
    WindowWithoutTimer() { throw EOutOfResources(u"Not enough timers available"); }
};

}  // namespace

// Each test provokes a failure, then asks program_.Closer() for the boxes it recorded and compares
// them field by field. Work that must happen while a box is open is handed over as the whileOpen
// callback. A slot named with _data supplies the rows for the slot of the same name, which Qt Test
// then runs once per row.
class ErrorReportTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and each data row. The window is not shown
    // here, because several tests first remove or damage lesson files that the form would
    // otherwise find intact.
    void init() { program_.Start(); }
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    // The untouched fields give 40 and 100, which fits a rectangle of 10 by 10: 2 * (10 + 10) and
    // 10 * 10. With the first side set to 5 the same formulas give 30 and 50, so the later results
    // cannot be left over from the first calculation.
    void badInputShowsOneBoxAndTheWindowGoesOn() {
        QVERIFY(program_.ShowMainWindow());
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(Form1->Edit7->text(), QStringLiteral("40"));

        Paste(Form1->Edit1, "abc");
        // While the box is open the window takes no clicks (sent through the
        // window system, which is where the box blocks them).
        bool clickedThrough = false;
        // A click that reached the check box would tick it, and one that reached the button would
        // report a second error, which the counts of boxes below would show. The flag is only ever
        // raised, so a hit is kept even if a later click unticks the box.
        program_.Closer().whileOpen = [&clickedThrough] {
            ClickThroughWindowSystem(Form1->CheckBox1);
            ClickThroughWindowSystem(Form1->Button1);
            clickedThrough = clickedThrough || Form1->CheckBox1->isChecked();
        };
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        // Taking the boxes also empties the record, which is why Count() can be expected to be 0
        // after the good calculation further down.
        const QList<SeenBox> boxes = program_.Closer().Take();
        // The callback refers to a local variable of this test while program_ lives on, so it is
        // removed before that variable goes out of scope. The other tests that set a callback over
        // their locals follow the same rule.
        program_.Closer().whileOpen = nullptr;
        QVERIFY(!clickedThrough);
        QCOMPARE(boxes.size(), 1);
        const SeenBox& box = boxes.first();
        QCOMPARE(box.className, QStringLiteral("QMessageBox"));
        QCOMPARE(box.caption, program_.Application().Title);
        // The line before ties the caption to the application's title; this one pins the value, so
        // two equally empty or wrong strings would not pass.
        QCOMPARE(box.caption, QStringLiteral("app_error_report_test"));
        QCOMPARE(box.text, QStringLiteral("'abc' is not a valid floating point value."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.openBoxes, 1);
        QVERIFY(box.mainWindowVisible);
        QVERIFY(box.hasOwner);
        // The results stay as they were.
        QCOMPARE(Form1->Edit7->text(), QStringLiteral("40"));
        QCOMPARE(Form1->Edit8->text(), QStringLiteral("100"));

        // After OK the window takes clicks again, by the same way.
        Paste(Form1->Edit1, "5");
        // This also proves the helper itself: the same kind of click now reaches the button, so
        // the blocked clicks above were stopped by the box and did not simply miss their targets.
        ClickThroughWindowSystem(Form1->Button1);
        QCOMPARE(program_.Closer().Count(), 0);
        QCOMPARE(Form1->Edit7->text(), QStringLiteral("30"));
        QCOMPARE(Form1->Edit8->text(), QStringLiteral("50"));
    }

    // As Windows' own boxes: a pupil can paste the message for a teacher.
    void ctrlCCopiesTheBox() {
        QVERIFY(program_.ShowMainWindow());
        Paste(Form1->Edit1, "abc");
        QString copied;
        program_.Closer().whileOpen = [&copied] {
            // Cleared first, so that whatever is read back can only come from this key press. The
            // key goes to the box itself, and the text is read while the box is still open.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
        };
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(program_.Closer().Take().size(), 1);
        program_.Closer().whileOpen = nullptr;
        QCOMPARE(copied, QStringLiteral("---------------------------\n"
                                        "app_error_report_test\n"
                                        "---------------------------\n"
                                        "'abc' is not a valid floating point value.\n"
                                        "---------------------------\n"
                                        "OK\n"
                                        "---------------------------\n"));
    }

    // The bad text stays in the field, so each click fails afresh. Taking the boxes inside the
    // loop shows that a failure is neither swallowed after the first one nor piled on top of an
    // earlier box.
    void everyClickShowsItsOwnBox() {
        QVERIFY(program_.ShowMainWindow());
        Paste(Form1->Edit2, "x");
        for (int click = 0; click < 3; ++click) {
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            const QList<SeenBox> boxes = program_.Closer().Take();
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.first().openBoxes, 1);
            QCOMPARE(boxes.first().text,
                     QStringLiteral("'x' is not a valid floating point value."));
        }
    }

    void focusReturnsWhenTheBoxCloses() {
        QVERIFY(program_.ShowMainWindow());
        Paste(Form1->Edit1, "abc");
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(program_.Closer().Take().size(), 1);
        // Activation comes back from the window system with a delay, hence the retrying check. The
        // focus is compared only after it, since focusWidget() is null while no window of the
        // program is active. The click had moved the focus from the edit field to the button, so
        // the button is where it must return.
        QTRY_VERIFY(Form1->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
    }

    // An empty string in missing, damaged or field means that this step is skipped. An empty input
    // is different: together with a field name it clears that field. The names in field and
    // control must be object names of the form's children, because the test looks them up with
    // findChild().
    void failureThroughTheWindow_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("damaged");  // a lesson text made invalid UTF-8
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty_field_named_with_empty_quotes")
            << ""
            << ""
            << "Edit1"
            << ""
            << "Button1"
            << "'' is not a valid floating point value.";
        // The spaces at both ends must appear between the quotes, so the message has to be made
        // from the field's raw text and not from a trimmed copy.
        QTest::newRow("untrimmed_text_named_as_it_is")
            << ""
            << ""
            << "Edit2"
            << " 1 2 "
            << "Button1"
            << "' 1 2 ' is not a valid floating point value.";
        // The number is well formed but beyond the range of a double, which ends near 1.8e308. It
        // therefore gets the overflow message, without the input in quotes.
        QTest::newRow("overflow_gets_full_stop") << ""
                                                 << ""
                                                 << "Edit1"
                                                 << "1e400"
                                                 << "Button1"
                                                 << "Floating point overflow.";
        // %1 becomes the full native path of the removed file and %2 the system's own reason, as
        // both differ between machines and platforms.
        QTest::newRow("missing_picture_names_the_full_path") << "kruz.jpg"
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "RadioButton4"
                                                             << "Cannot open file \"%1\". %2.";
        QTest::newRow("damaged_lesson_text_names_no_file")
            << ""
            << "M5.txt"
            << ""
            << ""
            << "CheckBox2"
            << "No mapping for the Unicode character exists in the target multi-byte code page.";
    }
    void failureThroughTheWindow() {
        QFETCH(QString, missing);
        QFETCH(QString, damaged);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, control);
        QFETCH(QString, text);
        if (!missing.isEmpty()) {
            QVERIFY(QFile::remove(program_.Folder().FilePath(missing)));
        }
        if (!damaged.isEmpty()) {
            // The file object lives only in this block, so its destructor flushes and closes the
            // file before the window is built. Without that the program could still read an empty
            // file.
            QFile file(program_.Folder().FilePath(damaged));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Three bytes of UTF-8 byte order mark, then two bytes that break the encoding: C3
            // opens a two-byte character and needs a follower from 80 to BF, but 28 is a plain
            // parenthesis. The result 5 confirms that 3 + 2 bytes were accepted.
            QVERIFY(file.write("\xEF\xBB\xBF\xC3\x28") == 5);
        }
        QVERIFY(program_.ShowMainWindow());
        if (!field.isEmpty()) {
            Paste(Form1->findChild<QLineEdit*>(field), input);
        }
        QTest::mouseClick(Form1->findChild<QWidget*>(control), Qt::LeftButton);
        const QList<SeenBox> boxes = program_.Closer().Take();
        QCOMPARE(boxes.size(), 1);
        // Texts without placeholders are compared as they are, since arg() would warn about them.
        // The two-argument form fills both places in one pass, so a percent sign inside the path
        // cannot be taken for a placeholder.
        QCOMPARE(boxes.first().text,
                 text.contains("%1")
                     ? text.arg(QDir::toNativeSeparators(program_.Folder().FilePath(missing)),
                                MissingFileReason())
                     : text);
        QCOMPARE(boxes.first().caption, program_.Application().Title);
    }

    // A box shows its caption whole in the title bar, beside the window's
    // icon and its three buttons (each about as wide as the bar is high),
    // for the shortest message the program reports too; a long message
    // keeps its box as wide as its text.
    void boxIsWideEnoughForItsCaption_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("shortest_message") << "JPEG error #53";
        QTest::newRow("empty_message") << "";
        QTest::newRow("long_message") << "Cannot open file \"/home/pupil/Documents/geometry/"
                                         "lessons/kruz.jpg\". No such file or directory";
    }
    // The exception is handed straight to HandleException(), so any message length can be tried
    // without finding an input that produces it.
    void boxIsWideEnoughForItsCaption() {
        QFETCH(QString, message);
        QVERIFY(program_.ShowMainWindow());
        QSize box;
        int textWidth = 0;
        // The sizes have to be copied out while the box is open, because the widget cannot be
        // relied on once it has closed. The label is found by the object name that QMessageBox
        // gives its text label.
        program_.Closer().whileOpen = [&box, &textWidth] {
            QWidget* shown = QApplication::activeModalWidget();
            box = shown->size();
            textWidth = shown->findChild<QLabel*>("qt_msgbox_label")->sizeHint().width();
        };
        program_.Application().HandleException(
            std::make_exception_ptr(EInvalidGraphic(message.toStdU16String())), Form1);
        QCOMPARE(program_.Closer().Take().size(), 1);
        program_.Closer().whileOpen = nullptr;

        // The title is measured in bold so that the estimate leans to the wide side for styles
        // that draw it that way.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const int titleBar = Form1->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int caption = QFontMetrics(titleFont).horizontalAdvance(program_.Application().Title);
        // With a title bar 24 pixels high and a caption 150 pixels wide, for example, the box must
        // be at least 150 + 4 * 24 = 246 pixels wide. A failure prints the three measured numbers.
        QVERIFY2(
            box.width() >= caption + 4 * titleBar,
            qPrintable(
                QStringLiteral("%1 < %2 + 4 * %3").arg(box.width()).arg(caption).arg(titleBar)));
        // An empty label's size hint is no text's width (under Windows' style
        // a word-wrapped empty label hints 1260 pixels): only a text is measured.
        if (!message.isEmpty()) {
            QVERIFY2(box.width() > textWidth,
                     qPrintable(QStringLiteral("%1 <= %2").arg(box.width()).arg(textWidth)));
        }
        QVERIFY(box.height() > 0);
    }

    void reportedMessageEndingInParenthesisGetsNoFullStop() {
        QVERIFY(program_.ShowMainWindow());
        Form1->Button1->grabMouse();
        // Makes sure that the grab was really taken. Without this check the two grab checks at the
        // end would pass even if the error report released nothing.
        QCOMPARE(QWidget::mouseGrabber(), Form1->Button1);
        program_.Application().HandleException(
            std::make_exception_ptr(EInvalidGraphic(u"Unknown picture file extension (.txt)")),
            Form1);
        const QList<SeenBox> boxes = program_.Closer().Take();
        QCOMPARE(boxes.size(), 1);
        // The message must come out unchanged, whereas one ending in a word, such as the overflow
        // text, is shown with a full stop added.
        QCOMPARE(boxes.first().text, QStringLiteral("Unknown picture file extension (.txt)"));
        QCOMPARE(boxes.first().caption, program_.Application().Title);
        // The mouse capture was cancelled before the box opened.
        QVERIFY(!boxes.first().mouseGrabbed);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // A mouse button held on a push button when an error is reported: the
    // box ends the press, so releasing the button afterwards clicks nothing.
    void errorWhileAButtonIsHeldEndsThePress() {
        QVERIFY(program_.ShowMainWindow());
        // A check box serves here because a click that slipped through would leave a visible trace
        // in its checked state.
        QCheckBox* box = Form1->CheckBox1;
        QVERIFY(!box->isChecked());
        QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(box->isDown());
        program_.Application().HandleException(
            std::make_exception_ptr(EConvertError(u"'x' is not a valid floating point value")),
            Form1);
        QCOMPARE(program_.Closer().Take().size(), 1);
        // The press has to be over already before the release is sent; the release that follows
        // then finds no button held down and leaves the state unticked.
        QVERIFY(!box->isDown());
        QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
        QVERIFY(!box->isChecked());
    }

    // failedFile is the one file the box must name, even if several are missing. pictureLoaded
    // tells how far start-up got and so selects the caption and picture expected afterwards.
    void startUpFailure_data() {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<QString>("failedFile");
        QTest::addColumn<bool>("pictureLoaded");
        QTest::newRow("picture_missing") << QStringList{"obd.jpg"} << false << "obd.jpg" << false;
        // Start-up stops at the picture: the text is never asked for.
        QTest::newRow("picture_and_introduction_missing")
            << QStringList{"obd.jpg", "uvod.txt"} << false << "obd.jpg" << false;
        // The picture comes before the text, so here it is already in place when the failure
        // happens.
        QTest::newRow("introduction_missing")
            << QStringList{"uvod.txt"} << false << "uvod.txt" << true;
        // Files beside the program do not count, only the working directory.
        QTest::newRow("started_in_another_folder") << QStringList{} << true << "obd.jpg" << false;
    }
    void startUpFailure() {
        QFETCH(QStringList, missing);
        QFETCH(bool, elsewhere);
        QFETCH(QString, failedFile);
        QFETCH(bool, pictureLoaded);
        for (const QString& name : missing) {
            QVERIFY(QFile::remove(program_.Folder().FilePath(name)));
        }
        QTemporaryDir otherFolder;
        if (elsewhere) {
            QVERIFY(QDir::setCurrent(otherFolder.path()));
        }
        // Read back from the system instead of reusing the path that was set: a temporary folder
        // may be reached through a symbolic link, and the two spellings would then differ in the
        // expected message.
        const QString workingDirectory = QDir::currentPath();

        // Builds the form and runs its start-up handler without showing the window, so the state
        // left by the failure can be examined before anything else happens.
        program_.Application().CreateForm();
        const QList<SeenBox> boxes = program_.Closer().Take();
        QCOMPARE(boxes.size(), 1);
        const SeenBox& box = boxes.first();
        QCOMPARE(box.caption, program_.Application().Title);
        QCOMPARE(box.text,
                 QStringLiteral("Cannot open file \"%1\". %2.")
                     .arg(QDir::toNativeSeparators(QDir(workingDirectory).filePath(failedFile)),
                          MissingFileReason()));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        // Shown while the window exists but before it is visible; with no
        // window of the program active the box has no owner.
        QVERIFY(box.mainWindowExists);
        QVERIFY(!box.mainWindowVisible);
        QVERIFY(!box.hasOwner);
        QCOMPARE(box.openBoxes, 1);
        // The window has not painted yet; the box has the icon all the same.
        QVERIFY(box.programIcon);

        // The caption changes between loading the picture and loading the text: it is still the
        // design one if the picture fails, but already the real one if only the text fails.
        QCOMPARE(Form1->windowTitle(),
                 pictureLoaded ? QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců")
                               : QStringLiteral("Form1"));
        QCOMPARE(ShownPictureBytes(),
                 pictureLoaded ? ShippedContent("obd.jpg") : DesignPictureBytes());
        QCOMPARE(Form1->Image1->Picture.Width(), 284);
        QCOMPARE(Form1->Image1->Picture.Height(), 260);
        // The design text remains in every row, as start-up either fails on the introduction
        // itself or stops before reaching it.
        QCOMPARE(Form1->Memo1->toPlainText(), QStringLiteral("Memo1"));
        // The first step ran before the failure: the outer size is set.
        QCOMPARE(Form1->OuterSize(), QSize(800, 600));
        // Hints belong to the steps after the failure, so none of these controls may have one yet.
        for (QWidget* control :
             QList<QWidget*>{Form1->Image1, Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4,
                             Form1->Edit5, Form1->Edit6, Form1->Edit7, Form1->Edit8}) {
            QVERIFY2(!ShowHint(control), qPrintable(control->objectName()));
            QCOMPARE(Hint(control), QString());
        }
        // After a complete start-up only the fields the rectangle uses stay enabled. All six being
        // enabled shows that the failure came before that step.
        for (QLineEdit* field :
             {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        }
        QVERIFY(Form1->Edit7->isReadOnly());
        QVERIFY(Form1->Edit8->isReadOnly());

        // After the box the window opens as usual and takes its events.
        QVERIFY(program_.ShowMainWindow());
        // The default values are still in the fields, so the calculation gives 40 although
        // start-up was cut short.
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        QCOMPARE(program_.Closer().Count(), 0);
        QCOMPARE(Form1->Edit7->text(), QStringLiteral("40"));
        // Goes back before otherFolder is destroyed, so that the process is not left in a folder
        // that is being deleted and the next row does not start from there.
        QDir::setCurrent(program_.Folder().Path());
    }

    // Unlike the test above, this one runs the whole program through Start(), event loop included.
    // Whatever must happen meanwhile is therefore driven by timers and by the callback.
    void startUpBoxIsAnsweredBeforeTheWindowShows() {
        QVERIFY(QFile::remove(program_.Folder().FilePath("obd.jpg")));
        bool windowVisibleWithTheBox = false;
        program_.Closer().whileOpen = [&windowVisibleWithTheBox] {
            windowVisibleWithTheBox = Form1 != nullptr && Form1->isVisible();
        };
        bool windowShown = false;
        QTimer closeWhenShown;
        // Polls for the window and closes it once it is visible, which ends the event loop and
        // lets Start() return. The flag proves that the window did open after the box was
        // answered.
        connect(&closeWhenShown, &QTimer::timeout, [&windowShown] {
            if (Form1 != nullptr && Form1->isVisible()) {
                windowShown = true;
                Form1->close();
            }
        });
        closeWhenShown.start(5);
        // Fails the run instead of hanging it if the window never closes.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        giveUp.start(10000);

        QCOMPARE(program_.Application().Start(), 0);
        const QList<SeenBox> boxes = program_.Closer().Take();
        program_.Closer().whileOpen = nullptr;
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.startsWith("Cannot open file "));
        QVERIFY(!boxes.first().mainWindowVisible);
        QVERIFY(!windowVisibleWithTheBox);
        QVERIFY(windowShown);
    }

    // The answer comes once the box is closed, however it is closed, and
    // never before.
    void everyWayOfClosingTheBoxAnswersOk_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("ok_button") << "ok_button";
        QTest::newRow("enter") << "enter";
        QTest::newRow("escape") << "escape";
        QTest::newRow("close_button") << "close_button";
    }
    void everyWayOfClosingTheBoxAnswersOk() {
        QFETCH(QString, way);
        QVERIFY(program_.ShowMainWindow());
        program_.Closer().whileOpen = [way] {
            // The box has OK as its only button, so QMessageBox treats that button as the answer
            // to Escape and to closing the window as well. All four ways must therefore lead to
            // the same result.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (way == "ok_button") {
                box->button(QMessageBox::Ok)->click();
            } else if (way == "enter") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (way == "escape") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->close();
            }
        };
        QList<QMessageBox::StandardButton> answers;
        program_.Application().MessageBox(
            "text", "caption",
            [&answers](QMessageBox::StandardButton button) { answers.append(button); });
        // MessageBox() returns before there is an answer, so code that depends on the button
        // belongs in the callback. By the time Take() has returned the box, the callback must have
        // run exactly once.
        QCOMPARE(answers, QList<QMessageBox::StandardButton>());
        QCOMPARE(program_.Closer().Take().size(), 1);
        program_.Closer().whileOpen = nullptr;
        QCOMPARE(answers, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QTRY_VERIFY(Form1->isActiveWindow());
    }

    void windowThatCannotBeBuiltEndsTheProgram() {
        bool windowShown = false;
        program_.Closer().whileOpen = [&windowShown] {
            // Form1 alone would not be enough here: the form fails inside its constructor, so the
            // top-level widgets are searched for any visible window of that class.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                windowShown = windowShown ||
                              (qobject_cast<TForm1*>(window) != nullptr && window->isVisible());
            }
        };
        const int exitCode =
            program_.Application().Start([] { return std::make_unique<WindowWithoutTimer>(); });
        QCOMPARE(exitCode, 1);
        const QList<SeenBox> boxes = program_.Closer().Take();
        QCOMPARE(boxes.size(), 1);
        const SeenBox& box = boxes.first();
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        // The address varies from run to run, so it is matched as any hexadecimal number. The file
        // suffix depends on the platform and is escaped, since a dot in it would otherwise match
        // any character. Both anchors keep extra text from passing unnoticed.
        const QRegularExpression text("^Exception EOutOfResources in module app_error_report_test" +
                                      QRegularExpression::escape(ProgramFileSuffix()) +
                                      " at [0-9A-Fa-f]+\\.\r\n"
                                      "Not enough timers available\\.\r\n$");
        QVERIFY2(text.match(box.text).hasMatch(), qPrintable(box.text));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(!box.hasOwner);
        QVERIFY(!box.mainWindowExists);
        QVERIFY(box.programIcon);
        QVERIFY(!windowShown);
        QCOMPARE(Form1, nullptr);
        QCOMPARE(program_.Application().MainForm(), nullptr);
    }

    void factoryThatThrowsBeforeBuildingEndsTheProgram() {
        // The return type is spelled out because a body that only throws would be deduced as
        // returning void, which does not fit a factory for forms.
        const int exitCode = program_.Application().Start([]() -> std::unique_ptr<TForm1> {
            throw EOutOfResources(u"Not enough timers available");
        });
        QCOMPARE(exitCode, 1);
        const QList<SeenBox> boxes = program_.Closer().Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().caption, QStringLiteral("Application Error"));
        QVERIFY(boxes.first().text.startsWith("Exception EOutOfResources in module "));
        QCOMPARE(Form1, nullptr);
    }

    // The session's end ends the program at once with 0, from the fatal box
    // and from the start-up handler's box alike: the window never shows.
    void sessionEndDuringAStartUpBoxEndsWithZero_data() {
        QTest::addColumn<bool>("windowBuilt");
        QTest::newRow("fatal_box") << false;
        QTest::newRow("start_up_handler_box") << true;
    }
    void sessionEndDuringAStartUpBoxEndsWithZero() {
        QFETCH(bool, windowBuilt);
        // Where ending the session kills the process, the test program would be killed too, so the
        // case is skipped before anything is changed.
        if (SessionEndEndsTheProcess()) {
            QSKIP("the session's end ends this process; tests/e2e/wine_e2e.sh checks it");
        }
        // Matters for the start-up row only, where the missing picture brings up the handler's
        // box. In the fatal row the factory throws before any form could ask for it.
        QVERIFY(QFile::remove(program_.Folder().FilePath("obd.jpg")));
        program_.Closer().whileOpen = [this] {
            EndTheSession();
            // Waits inside the callback until the end of the session has been noticed, so that it
            // is known to the program while the box is still open.
            QTRY_VERIFY(program_.Application().SessionEnded());
        };
        bool windowShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&windowShown] {
            windowShown = windowShown || (Form1 != nullptr && Form1->isVisible());
        });
        // Checked every millisecond so that even a window shown briefly has a chance to be seen;
        // the visibility check after Start() could miss it.
        watch.start(1);
        const int exitCode = windowBuilt
                                 ? program_.Application().Start()
                                 : program_.Application().Start([]() -> std::unique_ptr<TForm1> {
                                       throw EOutOfResources(u"Not enough timers available");
                                   });
        const QList<SeenBox> boxes = program_.Closer().Take();
        program_.Closer().whileOpen = nullptr;
        // The fatal box normally makes Start() return 1, as the tests above expect, so in that row
        // the 0 shows that the session's end takes precedence.
        QCOMPARE(exitCode, 0);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!windowShown);
        QVERIFY(Form1 == nullptr || !Form1->isVisible());
    }

    void closedWindowEndsTheProgramWithZero() {
        bool shown = false;
        // Fails the run instead of hanging it if the window never closes.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        // A zero timer fires once the event loop inside Start() is running, when the window should
        // already be visible. If there is no form, nothing is closed and the guard above ends the
        // run with 99.
        QTimer::singleShot(0, [&shown] {
            shown = Form1 != nullptr && Form1->isVisible();
            if (Form1 != nullptr) {
                Form1->close();
            }
        });
        QCOMPARE(program_.Application().Start(), 0);
        QVERIFY(shown);
        QCOMPARE(program_.Closer().Count(), 0);
    }

    // An error reported while the program runs must not affect its exit code. The box is still on
    // record after Start() has returned, so it can be counted then.
    void closedWindowEndsTheProgramWithZeroAfterAnError() {
        QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
        QTimer::singleShot(0, [] {
            Paste(Form1->Edit1, "abc");
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
            Form1->close();
        });
        QCOMPARE(program_.Application().Start(), 0);
        QCOMPARE(program_.Closer().Take().size(), 1);
    }

  private:
    // One object serves all tests, so init() and cleanup() must bracket each of them, and a
    // callback left in its closer could reach into the next test.
    ProgramUnderTest program_;
};

// The test class is declared in a source file, so the moc output has to be included after it;
// without that its meta-object code would be missing when linking.
GEOMETRIE_APP_TEST_MAIN(ErrorReportTest)
#include "app_error_report_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting a shape: the enabled input fields, the picture and the lesson
// text, and what stays when a content file cannot be loaded.

#include <QtTest>
#include <array>

#include "window_fixture.h"

using ui_test::Click;
using ui_test::kTypedText;
using ui_test::Window;

// Lets QTest::addColumn and QFETCH carry a ShapeKind through the data tables.
Q_DECLARE_METATYPE(ShapeKind)

namespace {

using Row = std::array<bool, 6>;  // Edit1 .. Edit6

// The expected state of Edit1 to Edit6 for each shape, written out here so that the tests do not
// take it from the window. The rows are not simple prefixes: the triangle skips Edit4 but uses
// Edit5, and the circle uses Edit6 alone.
Row EnabledRow(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Rectangle:
            return {true, true, false, false, false, false};
        case ShapeKind::Triangle:
            return {true, true, true, false, true, false};
        case ShapeKind::Trapezoid:
            return {true, true, true, true, true, false};
        case ShapeKind::Circle:
            break;
    }
    return {false, false, false, false, false, true};
}

}  // namespace

// Stands at global scope because the macro specialises a Qt template. The alias is needed too: the
// comma in std::array<bool, 6> would split the macro's argument in two.
Q_DECLARE_METATYPE(Row)

class ShapeSelectionTest : public ui_test::WindowTest {
    Q_OBJECT

    std::array<QLineEdit*, 6> Fields() {
        // Read from the form on each call, because every test function gets a new window and
        // stored pointers would dangle.
        return {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5, Form().Edit6};
    }
    Row EnabledFields() {
        Row row{};
        for (std::size_t i = 0; i < row.size(); ++i) {
            row[i] = Fields()[i]->isEnabled();
        }
        return row;
    }

  private slots:
    // Every field is first set against the shape's row, so a selection that
    // touched only the fields that differ from the previous shape fails.
    void selectionSetsTheWholeRowOfEnabledFields_data() {
        // In each row "before" differs from "shape", so the second click really changes the
        // selection. Over the four rows each shape is left once and entered once.
        QTest::addColumn<ShapeKind>("before");
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<Row>("enabled");
        using S = ShapeKind;
        QTest::newRow("rectangle_a_b") << S::Circle << S::Rectangle << EnabledRow(S::Rectangle);
        QTest::newRow("triangle_a_b_c_v") << S::Rectangle << S::Triangle << EnabledRow(S::Triangle);
        QTest::newRow("trapezoid_a_b_c_d_v")
            << S::Triangle << S::Trapezoid << EnabledRow(S::Trapezoid);
        QTest::newRow("circle_r") << S::Trapezoid << S::Circle << EnabledRow(S::Circle);
    }
    void selectionSetsTheWholeRowOfEnabledFields() {
        QFETCH(ShapeKind, before);
        QFETCH(ShapeKind, shape);
        QFETCH(Row, enabled);
        Click(window_->Radio(before));
        QCOMPARE(EnabledFields(), EnabledRow(before));
        // Going from rectangle to triangle, only Edit3 and Edit5 differ. Inverting the triangle's
        // row first gives off, off, off, on, off, on, so all six fields must be written to pass.
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            Fields()[i]->setEnabled(!enabled[i]);
        }

        Click(window_->Radio(shape));

        QCOMPARE(EnabledFields(), enabled);
        // The enumerator's value is the index into kPictureFiles, so the order of ShapeKind and of
        // that list must agree.
        QCOMPARE(window_->PictureShown(), ui_test::kPictureFiles[int(shape)]);
        QCOMPARE(window_->Errors().Messages(), QStringList());
    }

    void disabledFieldsKeepTheirText() {
        // Compared exactly, so a handler that trimmed " 4 ", rewrote "2,5" or cleared "x" would
        // fail.
        const QStringList texts{"1", "2,5", "x", "", " 4 ", "6"};
        for (std::size_t i = 0; i < 6; ++i) {
            Fields()[i]->setText(texts[int(i)]);
        }
        // These three shapes disable every field at least once: the circle Edit1 to Edit5, the
        // triangle Edit4 and Edit6.
        for (ShapeKind shape : {ShapeKind::Circle, ShapeKind::Triangle, ShapeKind::Rectangle}) {
            Click(window_->Radio(shape));
            for (std::size_t i = 0; i < 6; ++i) {
                QCOMPARE(Fields()[i]->text(), texts[int(i)]);
            }
        }
    }

    // content: the bytes of the picture file, or null for no file at all.
    void pictureThatCannotBeLoadedChangesNothingButTheRadioButton_data() {
        QTest::addColumn<ShapeKind>("before");
        QTest::addColumn<bool>("fragments");
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");  // "" for the "Cannot open file" message
        using S = ShapeKind;
        QTest::newRow("triangle_picture_missing")
            << S::Rectangle << false << S::Triangle << QByteArray() << "";
        QTest::newRow("trapezoid_picture_not_jpeg")
            << S::Rectangle << false << S::Trapezoid << QByteArray("GIF89a\x01\x00\x01\x00")
            << "JPEG error #53";
        QTest::newRow("circle_picture_missing_fragment_not_loaded")
            << S::Triangle << true << S::Circle << QByteArray() << "";
        QTest::newRow("rectangle_picture_text_file_circle_fields_stay")
            << S::Circle << false << S::Rectangle << QByteArray("obdélník\r\n") << "JPEG error #53";
    }
    void pictureThatCannotBeLoadedChangesNothingButTheRadioButton() {
        QFETCH(ShapeKind, before);
        QFETCH(bool, fragments);
        QFETCH(ShapeKind, shape);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Click(window_->Radio(before));
        if (fragments) {
            Click(Form().CheckBox1);
        }
        const QString file = ui_test::kPictureFiles[int(shape)];
        // Tests for null, not for empty: an empty but non-null array would still be written as a
        // file. The expected message is built here because it holds the scratch folder's path,
        // which is known only at run time.
        if (content.isNull()) {
            window_->Remove(file);
            message = window_->CannotOpen(file);
        } else {
            window_->Write(file, content);
        }
        // Set after the preparing clicks, so that no text they load can replace it.
        Form().Memo1->setPlainText(kTypedText);
        const Graphic* const picture = Form().Image1->Picture.GetGraphic();
        QCOMPARE(window_->Errors().Messages(), QStringList());

        Click(window_->Radio(shape));

        // Exactly one message, and the typed text below still in place, show that the handler
        // stops at the failed picture and never reaches the fields or the lesson text.
        QCOMPARE(window_->Errors().Messages(), QStringList{message});
        QVERIFY(window_->Radio(shape)->isChecked());
        QVERIFY(!window_->Radio(before)->isChecked());
        QCOMPARE(EnabledFields(), EnabledRow(before));
        QCOMPARE(MemoText(*Form().Memo1), kTypedText);
        // The same object must still be held; an equal picture loaded again would not pass.
        QCOMPARE(Form().Image1->Picture.GetGraphic(), picture);
        QCOMPARE(window_->PictureShown(), ui_test::kPictureFiles[int(before)]);
    }

    void lessonTextThatCannotBeLoadedKeepsThePanel_data() {
        QTest::addColumn<bool>("fragments");
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<QString>("lesson");
        QTest::newRow("triangle_introduction_missing")
            << false << ShapeKind::Triangle << "uvod.txt";
        QTest::newRow("circle_fragment_missing") << true << ShapeKind::Circle << "M4.txt";
    }
    void lessonTextThatCannotBeLoadedKeepsThePanel() {
        QFETCH(bool, fragments);
        QFETCH(ShapeKind, shape);
        QFETCH(QString, lesson);
        if (fragments) {
            Click(Form().CheckBox1);
        }
        // Removed after the check box is clicked, so that click still finds all the files and the
        // only error comes from the selection.
        window_->Remove(lesson);
        Form().Memo1->setPlainText(kTypedText);

        Click(window_->Radio(shape));

        QCOMPARE(window_->Errors().Messages(), QStringList{window_->CannotOpen(lesson)});
        // Unlike a failed picture, a failed text leaves the new picture and the new row of fields
        // in place.
        QCOMPARE(window_->PictureShown(), ui_test::kPictureFiles[int(shape)]);
        QCOMPARE(EnabledFields(), EnabledRow(shape));
        QCOMPARE(MemoText(*Form().Memo1), kTypedText);
    }

    // An empty picture file loads without a header; its first repaint fails
    // once, after the handler has finished, and the box then shows the
    // window's ground.
    void emptyPictureFailsAtItsFirstRepaintOnly() {
        // An empty array that is not null: the file exists with zero bytes.
        window_->Write("troj.jpg", QByteArray(""));

        Click(Form().RadioButton2);

        // Checked before events are delivered, because the error arises only when the picture box
        // is painted.
        QCOMPARE(window_->Errors().Messages(), QStringList());
        QCOMPARE(EnabledFields(), EnabledRow(ShapeKind::Triangle));
        QCOMPARE(window_->LessonShown(), "uvod.txt");
        QTRY_COMPARE(window_->Errors().Messages(), QStringList{"JPEG error #42"});

        // Two more paints, one through the event loop and one through grab(), must not add a
        // second message.
        Form().update();
        ui_test::DeliverPendingEvents();
        const QImage box = Form().Image1->grab().toImage();
        ui_test::DeliverPendingEvents();
        QCOMPARE(window_->Errors().Messages(), QStringList{"JPEG error #42"});
        const QColor ground = Form().palette().color(QPalette::Window);
        // Every pixel is compared, so remains of the previous picture anywhere in the box fail the
        // test.
        for (int y = 0; y < box.height(); ++y) {
            for (int x = 0; x < box.width(); ++x) {
                QCOMPARE(box.pixelColor(x, y), ground);
            }
        }
    }
};

// Supplies main() with the application object that widgets need. The base class's init() and
// cleanup() run around each data row, so no row sees the window or files of another.
QTEST_MAIN(ShapeSelectionTest)
#include "ui_shape_selection_test.moc"

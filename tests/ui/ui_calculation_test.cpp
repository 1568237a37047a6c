// SPDX-License-Identifier: GPL-3.0-or-later
// The calculate command through the window: texts pasted into the fields,
// the shape chosen by its radio button, "Výpočet" clicked, the results read
// from the output fields; and what each failure leaves behind.

#include <QtTest>
#include <array>
#include <cmath>

#include "calc/number_text.h"
#include "window_fixture.h"

using ui_test::Click;
using ui_test::Window;

Q_DECLARE_METATYPE(ShapeKind)

namespace {

// Parameter values no row stores, to see which ones a failing command stored.
constexpr std::array<double, 6> kUntouched{-91, -92, -93, -94, -95, -96};

std::array<double, 6> AsArray(const ShapeParameters& p) {
    return {p.a, p.b, p.c, p.d, p.v, p.r};
}

QString WithSeparator(QString text, QChar separator) {
    return text.replace(u',', separator);
}

}  // namespace

class CalculationTest : public ui_test::WindowTest {
    Q_OBJECT

    void BeforeEachWindow() override { ProgramNumberFormat().DecimalSeparator = u','; }

    std::array<QLineEdit*, 6> Inputs() {
        return {Form().Edit1, Form().Edit2, Form().Edit3, Form().Edit4, Form().Edit5, Form().Edit6};
    }

    // Puts the texts into Edit1 .. Edit6 as pasting does.
    void Paste(const QStringList& texts) {
        for (std::size_t i = 0; i < 6; ++i) {
            Inputs()[i]->setText(texts[int(i)]);
        }
    }

    void Select(ShapeKind shape) {
        Click(window_->Radio(shape));
        QVERIFY(window_->Radio(shape)->isChecked());
    }

  private slots:
    // Texts are written with ","; the "dot" rows use "." in inputs and
    // results alike. Fields a row does not name hold "10".
    void resultsAreShownInTheUsersFormat_data() {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<QStringList>("inputs");  // Edit1 .. Edit6: a, b, c, d, v, r
        QTest::addColumn<QString>("perimeter");
        QTest::addColumn<QString>("area");

        using S = ShapeKind;
        const auto row = [](const char* name, S shape, QStringList inputs, const char* perimeter,
                            const char* area) {
            for (QChar separator : {QChar(u','), QChar(u'.')}) {
                QStringList texts;
                for (const QString& text : inputs) {
                    texts << WithSeparator(text, separator);
                }
                QTest::addRow("%s_%s", name, separator == u',' ? "comma" : "dot")
                    << separator << shape << texts << WithSeparator(perimeter, separator)
                    << WithSeparator(area, separator);
            }
        };
        const QString t = QStringLiteral("10");
        row("circle_r_10", S::Circle, {t, t, t, t, t, "10"}, "62,8318530717959",
            "314,159265358979");
        row("circle_r_7", S::Circle, {t, t, t, t, t, "7"}, "43,9822971502571", "153,9380400259");
        row("circle_r_half", S::Circle, {t, t, t, t, t, "0,5"}, "3,14159265358979",
            "0,785398163397448");
        row("circle_subnormal_area", S::Circle, {t, t, t, t, t, "1e-160"}, "6,28318530717959E-160",
            "3,14176344190449E-320");
        row("circle_area_underflows_to_zero", S::Circle, {t, t, t, t, t, "1e-200"},
            "6,28318530717959E-200", "0");
        row("rectangle_10_10", S::Rectangle, {"10", "10", t, t, t, t}, "40", "100");
        row("rectangle_tenths", S::Rectangle, {"0,1", "0,2", t, t, t, t}, "0,6", "0,02");
        row("rectangle_area_below_1e-4_scientific", S::Rectangle, {"0,0001", "0,1", t, t, t, t},
            "0,2002", "1E-5");
        row("rectangle_large_area_15_digits", S::Rectangle, {"123456789", "987654321", t, t, t, t},
            "2222222220", "1,21932631112635E17");
        row("rectangle_tie_rounds_up", S::Rectangle, {"5", "200000000000001", t, t, t, t},
            "400000000000012", "1,00000000000001E15");
        row("rectangle_1e15_sides", S::Rectangle,
            {"1000000000000000", "1000000000000000", t, t, t, t}, "4E15", "1E30");
        row("rectangle_negative_zero_area_shows_0", S::Rectangle, {"-0", "5", t, t, t, t}, "10",
            "0");
        row("triangle_tenths", S::Triangle, {"0,1", "0,2", "0", t, "1", t}, "0,3", "0,05");
        row("triangle_3_4_5", S::Triangle, {"3", "4", "5", "1e300", "4", "-7"}, "12", "6");
        row("trapezoid_7_5_3_5", S::Trapezoid, {"7", "5", "3", "5", "4", "1e300"}, "20", "20");
    }
    void resultsAreShownInTheUsersFormat() {
        QFETCH(QChar, separator);
        QFETCH(ShapeKind, shape);
        QFETCH(QStringList, inputs);
        QFETCH(QString, perimeter);
        QFETCH(QString, area);
        ProgramNumberFormat().DecimalSeparator = separator.unicode();

        Paste(inputs);
        Select(shape);
        Click(Form().Button1);

        QCOMPARE(window_->Errors().Messages(), QStringList());
        QCOMPARE(Form().Edit7->text(), perimeter);
        QCOMPARE(Form().Edit8->text(), area);
    }

    // stored: the parameters the command stored before it failed, in
    // order a, b, c, d, v, r; the others keep their earlier values.
    void failureNamesTheFirstBadFieldAndKeepsTheResults_data() {
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("stored");

        using S = ShapeKind;
        const QString bad = QStringLiteral("x");
        QTest::newRow("empty_edit1") << S::Rectangle << QStringList{"", bad, bad, bad, bad, bad}
                                     << "'' is not a valid floating point value" << QList<double>{};
        QTest::newRow("edit2_named_untrimmed")
            << S::Rectangle << QStringList{"1", " 2,5 . ", bad, bad, bad, bad}
            << "' 2,5 . ' is not a valid floating point value" << QList<double>{1};
        QTest::newRow("edit3_dot_with_comma_separator")
            << S::Triangle << QStringList{"1", "2", "2.5", bad, bad, bad}
            << "'2.5' is not a valid floating point value" << QList<double>{1, 2};
        QTest::newRow("edit4_disabled_still_read")
            << S::Triangle << QStringList{"1", "2", "3", "abc", bad, bad}
            << "'abc' is not a valid floating point value" << QList<double>{1, 2, 3};
        QTest::newRow("edit5_blank_inside")
            << S::Trapezoid << QStringList{"1", "2", "3", "4", "1 000", bad}
            << "'1 000' is not a valid floating point value" << QList<double>{1, 2, 3, 4};
        QTest::newRow("edit6_last_field")
            << S::Rectangle << QStringList{"1", "2", "3", "4", "5", "0x10"}
            << "'0x10' is not a valid floating point value" << QList<double>{1, 2, 3, 4, 5};
        QTest::newRow("edit1_beyond_extended_range_is_conversion_error")
            << S::Rectangle << QStringList{"1e4933", bad, bad, bad, bad, bad}
            << "'1e4933' is not a valid floating point value" << QList<double>{};
        QTest::newRow("edit1_overflows_on_store_before_edit2_is_read")
            << S::Rectangle << QStringList{"1e400", bad, bad, bad, bad, bad}
            << "Floating point overflow" << QList<double>{};
        QTest::newRow("edit3_overflows_on_store_before_edit4_is_read")
            << S::Circle << QStringList{"1", "2", "-1e400", bad, bad, bad}
            << "Floating point overflow" << QList<double>{1, 2};
        QTest::newRow("perimeter_overflows")
            << S::Rectangle << QStringList{"1e308", "1e308", "3", "4", "5", "6"}
            << "Floating point overflow" << QList<double>{1e308, 1e308, 3, 4, 5, 6};
        QTest::newRow("area_overflows_after_perimeter_fits")
            << S::Rectangle << QStringList{"1e200", "1e200", "3", "4", "5", "6"}
            << "Floating point overflow" << QList<double>{1e200, 1e200, 3, 4, 5, 6};
        QTest::newRow("circle_area_overflows")
            << S::Circle << QStringList{"1", "2", "3", "4", "5", "1e160"}
            << "Floating point overflow" << QList<double>{1, 2, 3, 4, 5, 1e160};
    }
    void failureNamesTheFirstBadFieldAndKeepsTheResults() {
        QFETCH(ShapeKind, shape);
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        QFETCH(QList<double>, stored);

        Click(Form().Button1);
        QCOMPARE(Form().Edit7->text(), "40");
        QCOMPARE(Form().Edit8->text(), "100");
        Select(shape);
        Form().Parameters = {kUntouched[0], kUntouched[1], kUntouched[2],
                             kUntouched[3], kUntouched[4], kUntouched[5]};
        Paste(inputs);

        Click(Form().Button1);

        QCOMPARE(window_->Errors().Messages(), QStringList{message});
        QCOMPARE(Form().Edit7->text(), "40");
        QCOMPARE(Form().Edit8->text(), "100");
        const std::array<double, 6> parameters = AsArray(Form().Parameters);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(parameters[i], i < stored.size() ? stored[i] : kUntouched[i]);
        }
    }

    // A disabled field plays no part in the formulas but is still read.
    void disabledEmptyFieldBlocksTheCommandUntilFilled() {
        Click(Form().RadioButton2);
        Form().Edit3->clear();
        Click(Form().RadioButton1);
        QVERIFY(!Form().Edit3->isEnabled());

        Click(Form().Button1);
        QCOMPARE(window_->Errors().Messages(),
                 QStringList{"'' is not a valid floating point value"});
        QCOMPARE(Form().Edit7->text(), QString());
        QCOMPARE(Form().Edit8->text(), QString());
        QCOMPARE(Form().Parameters.a, 10.0);
        QCOMPARE(Form().Parameters.b, 10.0);

        Click(Form().RadioButton2);
        QTest::keyClicks(Form().Edit3, "7");
        QCOMPARE(Form().Edit3->text(), "7");
        Click(Form().RadioButton1);
        Click(Form().Button1);
        QCOMPARE(window_->Errors().Messages().size(), 1);
        QCOMPARE(Form().Edit7->text(), "40");
        QCOMPARE(Form().Edit8->text(), "100");
        QCOMPARE(Form().Parameters.c, 7.0);
    }

    // A result wider than its field is shown from its first character, so a
    // minus sign is never scrolled out of sight. Seen in the pixels: the
    // field's left part looks as it does holding only the result's first
    // characters.
    void wideResultsAreShownFromTheirFirstCharacter_data() {
        QTest::addColumn<ShapeKind>("shape");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("field");  // 7: Obvod, 8: Obsah
        QTest::addColumn<QString>("result");

        using S = ShapeKind;
        const QString t = QStringLiteral("10");
        QTest::newRow("negative_perimeter_with_exponent")
            << S::Circle << QStringList{t, t, t, t, t, "-1E100"} << 7 << "-6,28318530717959E100";
        QTest::newRow("positive_area_with_exponent")
            << S::Circle << QStringList{t, t, t, t, t, "-1E100"} << 8 << "3,14159265358979E200";
        QTest::newRow("negative_small_exponent")
            << S::Circle << QStringList{t, t, t, t, t, "-1,5E-100"} << 7
            << "-9,42477796076938E-100";
        QTest::newRow("negative_15_digits_with_comma")
            << S::Rectangle << QStringList{"-0,00123456789012345", "1", t, t, t, t} << 8
            << "-0,00123456789012345";
        QTest::newRow("negative_perimeter_15_digits_with_comma")
            << S::Triangle << QStringList{"-0,000123456789012345", "-0,001", "-0,002", t, t, t} << 7
            << "-0,00312345678901235";
    }
    void wideResultsAreShownFromTheirFirstCharacter() {
        QFETCH(ShapeKind, shape);
        QFETCH(QStringList, inputs);
        QFETCH(int, field);
        QFETCH(QString, result);
        QLineEdit* output = field == 7 ? Form().Edit7 : Form().Edit8;
        Paste(inputs);
        Select(shape);
        Click(Form().Button1);
        QCOMPARE(window_->Errors().Messages(), QStringList());
        QCOMPARE(output->text(), result);
        const QImage shown = output->grab().toImage();

        // A text this short is shown from its start however it is put in.
        output->setText(result.left(3));
        const QImage start = output->grab().toImage();
        // The frame and about two characters; the third is the same in both,
        // so whatever of it reaches back into the second matches too.
        const QFontMetrics metrics(output->font());
        const QRect compared(0, 0, 4 + metrics.horizontalAdvance(result.left(2)), output->height());
        QCOMPARE(shown.copy(compared), start.copy(compared));

        // The row is wide enough to matter: put in as Qt puts a text, with
        // the caret at its end, the result does not show its start.
        output->setText(result);
        const QImage end = output->grab().toImage();
        QVERIFY2(end.copy(compared) != start.copy(compared),
                 "the result fits its field: the row shows nothing");
    }

    // The separator is read at each conversion, not when the window is built.
    void separatorChangeTakesEffectAtTheNextCalculation() {
        Paste({"2,5", "4", "10", "10", "10", "10"});
        Click(Form().Button1);
        QCOMPARE(Form().Edit7->text(), "13");
        QCOMPARE(Form().Edit8->text(), "10");

        ProgramNumberFormat().DecimalSeparator = u'.';
        Click(Form().Button1);
        QCOMPARE(window_->Errors().Messages(),
                 QStringList{"'2,5' is not a valid floating point value"});
        Form().Edit2->setText("0.3");
        Form().Edit1->setText("2.5");
        Click(Form().Button1);
        QCOMPARE(Form().Edit7->text(), "5.6");
        QCOMPARE(Form().Edit8->text(), "0.75");
    }
};

QTEST_MAIN(CalculationTest)
#include "ui_calculation_test.moc"

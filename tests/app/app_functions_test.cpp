// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's small rules, each as a table: the title from the program
// file's name, the error box text, the fatal box text, where the window is
// first placed and the rounding of the layout scaling.
#include <QtTest>

#include "app/error_text.h"
#include "app/title.h"
#include "app/window_placement.h"
#include "ui/layout_scaling.h"

// Checks five pure functions with tables of inputs and expected results, without any window or
// application. For each function Qt Test runs the matching _data method first and then calls the
// test once for every row, which fetches its columns by name and makes one comparison. The rows
// share no state, so their order does not matter. Many of them sit on a boundary, such as the
// 255th character, the code of the full stop or an exact half.
class AppFunctionsTest : public QObject {
    Q_OBJECT

  private slots:
    // The path is cut to 255 characters, then the folder is dropped, then everything from the
    // first dot. The first letter stays as it is and the rest is lowered, so /x/GEO.EXE becomes
    // GEO and then Geo.
    void programTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper_case_name_keeps_first_letter_lowers_rest") << "/x/GEO.EXE"
                                                                        << "Geo";
        QTest::newRow("folder_dropped_extension_cut") << "/Vyuka/ZEDEVI.EXE"
                                                      << "Zedevi";
        QTest::newRow("several_dots_keep_what_precedes_the_first") << "geometrie.nova.exe"
                                                                   << "geometrie";
        QTest::newRow("bare_name_without_folder_or_dot") << "geometrie"
                                                         << "geometrie";
        QTest::newRow("name_without_dot_in_folder") << "/opt/geometrie/bin/geometrie"
                                                    << "geometrie";
        // The folder must go before the dot is looked for. Otherwise the dot in v1.2 would cut the
        // path long before the name.
        QTest::newRow("dots_in_folders_do_not_cut") << "/home/u/v1.2/app.d/GEO.EXE"
                                                    << "Geo";
        QTest::newRow("dotted_folder_and_name_without_dot") << "/srv/a.b/PROGRAM"
                                                            << "Program";
        QTest::newRow("first_letter_is_not_raised") << "/x/gEOMETRIE"
                                                    << "geometrie";
        // Lowering has to cover letters outside ASCII as well.
        QTest::newRow("czech_letters_lowered")
            << QStringLiteral("/x/ŽLUŤOUČKÝ.EXE") << QStringLiteral("Žluťoučký");
        QTest::newRow("single_letter") << "/x/G.EXE"
                                       << "G";
        // The first dot is the name's first character, so nothing precedes it and the title is
        // empty.
        QTest::newRow("name_starting_with_dot_is_empty") << "/x/.GEO"
                                                         << "";
        QTest::newRow("path_ending_in_slash_is_empty") << "/x/y/"
                                                       << "";
        QTest::newRow("empty_path") << ""
                                    << "";
        // 1 + 248 + 1 = 250 characters before the name, so only its first
        // five characters are within the first 255 of the path.
        QTest::newRow("name_cut_at_the_255th_character")
            << "/" + QString(248, u'd') + "/PROGRAM.EXE"
            << "Progr";
        // The last "/" lies beyond the 255th character: the folder's name,
        // as far as it reaches, is all there is.
        QTest::newRow("last_slash_beyond_255_characters") << "/" + QString(300, u'A') + "/GEO.EXE"
                                                          << "A" + QString(253, u'a');
        // The dot beyond the 255th character does not count either.
        QTest::newRow("dot_beyond_255_characters") << "/x/" + QString(252, u'B') + ".EXE"
                                                   << "B" + QString(251, u'b');
    }
    // In the row with 300 letters, the first 255 characters are the slash and 254 letters: one
    // kept as it is and 253 lowered. In the row with 252 letters, /x/ and the name fill the 255
    // exactly, so the dot is character 256.
    void programTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ProgramTitle(path), title);
    }

    // The last character's code decides: above 0x2E, the full stop, a full stop is added; at 0x2E
    // or below the text stays as it is. The digit 3 is 0x33 and gets one, the closing parenthesis
    // is 0x29 and does not.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter_gets_full_stop") << "'abc' is not a valid floating point value"
                                               << "'abc' is not a valid floating point value.";
        QTest::newRow("overflow_message") << "Floating point overflow"
                                          << "Floating point overflow.";
        QTest::newRow("digit_gets_full_stop") << "JPEG error #53"
                                              << "JPEG error #53.";
        QTest::newRow("question_mark_0x3F_gets_full_stop") << "Why?"
                                                           << "Why?.";
        QTest::newRow("colon_0x3A_gets_full_stop") << "Reason:"
                                                   << "Reason:.";
        // The lowest code that still gets a full stop. Together with the row for 0x2E it pins the
        // boundary from both sides.
        QTest::newRow("slash_0x2F_first_above_full_stop") << "a/"
                                                          << "a/.";
        QTest::newRow("czech_letter_gets_full_stop")
            << QStringLiteral("Chyba při čtení š") << QStringLiteral("Chyba při čtení š.");
        QTest::newRow("closing_parenthesis_0x29_unchanged")
            << "Unknown picture file extension (.txt)"
            << "Unknown picture file extension (.txt)";
        QTest::newRow("exclamation_mark_0x21_unchanged") << "Stop!"
                                                         << "Stop!";
        QTest::newRow("quotation_mark_0x22_unchanged") << "Cannot open \"x\""
                                                       << "Cannot open \"x\"";
        QTest::newRow("full_stop_0x2E_not_doubled") << "Done."
                                                    << "Done.";
        QTest::newRow("minus_0x2D_unchanged") << "range 1-"
                                              << "range 1-";
        QTest::newRow("comma_0x2C_unchanged") << "a,"
                                              << "a,";
        QTest::newRow("apostrophe_0x27_unchanged") << "'x'"
                                                   << "'x'";
        QTest::newRow("percent_0x25_unchanged") << "50%"
                                                << "50%";
        QTest::newRow("blank_0x20_unchanged") << "trailing "
                                              << "trailing ";
        QTest::newRow("line_break_unchanged") << "line\r\n"
                                              << "line\r\n";
        QTest::newRow("tab_control_character_unchanged") << "x\t"
                                                         << "x\t";
        // The NUL is appended as a QChar because a string built from a plain literal would end at
        // it.
        QTest::newRow("nul_control_character_unchanged")
            << QString("x") + QChar(u'\0') << QString("x") + QChar(u'\0');
        QTest::newRow("only_the_last_character_counts") << "(a)b"
                                                        << "(a)b.";
        // There is no last character to look at, so an empty message must be handled before the
        // comparison.
        QTest::newRow("empty_stays_empty") << ""
                                           << "";
        QTest::newRow("single_full_stop") << "."
                                          << ".";
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ErrorBoxText(message), text);
    }

    // Only the message part varies between the rows; the frame around it is the same and is added
    // in the test.
    void fatalErrorText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownMessage");
        QTest::newRow("no_timer") << "Not enough timers available"
                                  << "Not enough timers available.";
        QTest::newRow("full_stop_not_doubled") << "Done."
                                               << "Done.";
        // Unlike the error box, only a full stop keeps the text as it is.
        QTest::newRow("exclamation_mark_still_gets_full_stop") << "Stop!"
                                                               << "Stop!.";
        QTest::newRow("parenthesis_still_gets_full_stop") << "(x)"
                                                          << "(x).";
        QTest::newRow("empty_message_gets_nothing") << ""
                                                    << "";
    }
    void fatalErrorText() {
        QFETCH(QString, message);
        QFETCH(QString, shownMessage);
        // The address is expected as eight zeros here, since the call passes none. An empty
        // message still gets its own line break, so that text ends with two.
        const QString text = FatalErrorText("EOutOfResources", "geometrie", message);
        QCOMPARE(text, "Exception EOutOfResources in module geometrie at 00000000.\r\n" +
                           shownMessage + "\r\n");
    }

    // Each coordinate is the desktop's edge plus half the desktop minus half the window, but never
    // less than that edge. For 1920x1080 and 800x600 this gives 960 - 400 = 560 and 540 - 300 =
    // 240.
    void centredPosition_data() {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("one_1920x1080_screen")
            << QRect(0, 0, 1920, 1080) << QSize(800, 600) << QPoint(560, 240);
        // The two screens count as one desktop: 1920 - 400 = 1520, so the window lies across the
        // border at 1920.
        QTest::newRow("two_screens_side_by_side_straddled")
            << QRect(0, 0, 3840, 1080) << QSize(800, 600) << QPoint(1520, 240);
        // 240 - 300 = -60 would put the title bar above the screen, so the top edge is used
        // instead.
        QTest::newRow("small_800x480_screen_clamped_to_top")
            << QRect(0, 0, 800, 480) << QSize(800, 600) << QPoint(0, 0);
        QTest::newRow("640x480_clamped_to_left_and_top")
            << QRect(0, 0, 640, 480) << QSize(800, 600) << QPoint(0, 0);
        QTest::newRow("desktop_not_at_origin")
            << QRect(100, 50, 1920, 1080) << QSize(800, 600) << QPoint(660, 290);
        // -1280 + 1600 - 400 = -80. The limit is the desktop's own left edge and not zero, so this
        // negative value stands.
        QTest::newRow("negative_left_edge_allows_negative_x")
            << QRect(-1280, 0, 3200, 1080) << QSize(800, 600) << QPoint(-80, 240);
        QTest::newRow("negative_top_edge_allows_negative_y")
            << QRect(0, -1080, 1920, 2160) << QSize(800, 600) << QPoint(560, -300);
        // Centring gives -1280 + 320 - 400 = -1360 and -200 + 240 - 300 = -260. Both lie beyond
        // the edges and are raised to them.
        QTest::newRow("clamped_to_negative_left_edge")
            << QRect(-1280, -200, 640, 480) << QSize(800, 600) << QPoint(-1280, -200);
        // Each half is taken on its own and rounded down: 1366 div 2 - 801
        // div 2 = 683 - 400, where (1366 - 801) div 2 would give 282.
        QTest::newRow("odd_window_halved_on_its_own")
            << QRect(0, 0, 1366, 768) << QSize(801, 601) << QPoint(283, 84);
        // 1365 div 2 = 682, not 683.
        QTest::newRow("odd_desktop_half_rounds_down")
            << QRect(0, 0, 1365, 767) << QSize(800, 600) << QPoint(282, 83);
        // 500 - 600 and 350 - 450 both give -100 and are raised to 0. The window may then reach
        // past the right and bottom edges.
        QTest::newRow("nothing_limits_right_or_bottom")
            << QRect(0, 0, 1000, 700) << QSize(1200, 900) << QPoint(0, 0);
    }
    void centredPosition() {
        QFETCH(QRect, desktop);
        QFETCH(QSize, window);
        QFETCH(QPoint, position);
        QCOMPARE(CentredPosition(desktop, window), position);
    }

    // The result is a * b / c, rounded to the nearest whole number with halves going away from
    // zero. 11 * 120 / 96 is 13.75 and gives 14; 11 * 144 / 96 is 16.5 and gives 17.
    void scaleRounded_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("result");
        QTest::newRow("font_at_120_dpi_13.75_up") << 11 << 120 << 96 << 14;
        QTest::newRow("font_at_144_dpi_half_up") << 11 << 144 << 96 << 17;
        QTest::newRow("font_at_100_dpi_11.46_down") << 11 << 100 << 96 << 11;
        QTest::newRow("negative_height_at_120_dpi") << -11 << 120 << 96 << -14;
        // -16.5 becomes -17. Adding a half and rounding down would give -16, so the sign has to be
        // taken into account.
        QTest::newRow("negative_half_away_from_zero") << -11 << 144 << 96 << -17;
        QTest::newRow("positive_half_up") << 1 << 1 << 2 << 1;
        QTest::newRow("negative_half_down") << -1 << 1 << 2 << -1;
        QTest::newRow("one_and_a_half_up") << 3 << 1 << 2 << 2;
        // 5 / 11 is about 0.45. It lies just under the half and must not be rounded up.
        QTest::newRow("below_half_down") << 5 << 1 << 11 << 0;
        QTest::newRow("negative_below_half_toward_zero") << -5 << 1 << 11 << 0;
        QTest::newRow("zero") << 0 << 17 << 13 << 0;
        // 792 * 17 = 13464, and divided by 13 that is about 1035.7, hence 1036.
        QTest::newRow("client_width_by_17_13") << 792 << 17 << 13 << 1036;
        QTest::newRow("exact_quotient") << 26 << 17 << 13 << 34;
        // 2^31 - 1 times 2 does not fit an int before the division.
        QTest::newRow("product_beyond_int") << 2147483647 << 2 << 4 << 1073741824;
    }
    // In the row with the largest int the product is 4294967294. Divided by 4 it is 1073741823.5,
    // so that row checks the rounding of a half as well as the wide product.
    void scaleRounded() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, result);
        QCOMPARE(ScaleRounded(a, b, c), result);
    }
};

// No application object is created, as the functions under test work on plain values and need
// neither a display nor an event loop.
QTEST_APPLESS_MAIN(AppFunctionsTest)
#include "app_functions_test.moc"

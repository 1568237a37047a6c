// SPDX-License-Identifier: GPL-3.0-or-later
// The program's small windows speak in the window's font, Tahoma at the
// window's size on this screen, not in Qt's default font (16 pixels in the
// browser): a hint, the refused-key notice, a field's right-click menu and
// the error box.
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QWindow>
#include <QtTest>

#include "app/application.h"
#include "app_harness.h"
#include "calc/errors.h"
#include "ui/form1.h"
#include "ui/refused_key_notice.h"

namespace {

enum class Surface { Hint, Notice, Menu, Box };

// Opens the surface at Edit1 (the box from the window) and returns the
// font its text is drawn in; closes it again.
QFont FontOf(Surface surface, BoxCloser& closer) {
    QLineEdit* const field = Form1->Edit1;
    const QPoint centre = field->rect().center();
    QFont font;
    switch (surface) {
        case Surface::Hint: {
            QTest::mouseMove(field, centre);
            QHelpEvent rest(QEvent::ToolTip, centre, field->mapToGlobal(centre));
            QApplication::sendEvent(field, &rest);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->inherits("QTipLabel") && window->isVisible()) {
                    font = window->font();
                    window->close();
                }
            }
            break;
        }
        case Surface::Notice:
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_X);
            for (RefusedKeyNotice* notice : field->findChildren<RefusedKeyNotice*>()) {
                if (notice->isVisible()) {
                    font = notice->font();
                    notice->Dismiss();
                }
            }
            break;
        case Surface::Menu:
            QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {},
                              field->mapTo(Form1, centre));
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                font = menu->font();
                menu->close();
            }
            break;
        case Surface::Box:
            closer.whileOpen = [&font] {
                // The text's own label: a box's font may differ per part.
                if (auto* text =
                        QApplication::activeModalWidget()->findChild<QLabel*>("qt_msgbox_label")) {
                    font = text->font();
                }
            };
            Form1->Edit1->setText("x");
            Form1->Button1->click();
            closer.Count();  // once the box has been answered
            closer.whileOpen = nullptr;
            break;
    }
    return font;
}

}  // namespace

Q_DECLARE_METATYPE(Surface)

class WindowFontTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { program_.Start(); }
    void cleanup() { QCOMPARE(program_.Finish(), QStringList()); }

    void smallWindowsSpeakInTheWindowsFont_data() {
        QTest::addColumn<Surface>("surface");
        QTest::addColumn<int>("dotsPerInch");
        QTest::addColumn<int>("pixelSize");
        const std::pair<const char*, Surface> surfaces[] = {{"hint", Surface::Hint},
                                                            {"notice", Surface::Notice},
                                                            {"menu", Surface::Menu},
                                                            {"error_box", Surface::Box}};
        for (const auto& [name, surface] : surfaces) {
            QTest::addRow("%s_96_dpi", name) << surface << 96 << 11;
            // The window's font grows with the screen's resolution, and so
            // does theirs.
            QTest::addRow("%s_120_dpi", name) << surface << 120 << 14;
        }
    }
    void smallWindowsSpeakInTheWindowsFont() {
        QFETCH(Surface, surface);
        QFETCH(int, dotsPerInch);
        QFETCH(int, pixelSize);
        program_.Restart({{QRect(0, 0, 1920, 1080), dotsPerInch}});
        QVERIFY(program_.ShowMainWindow());
        QCOMPARE(Form1->font().pixelSize(), pixelSize);

        const QFont font = FontOf(surface, program_.Closer());

        QCOMPARE(font.family(), QStringLiteral("Tahoma"));
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        QCOMPARE(font.pixelSize(), Form1->font().pixelSize());
        QCOMPARE(font.bold(), Form1->font().bold());
        if (surface == Surface::Box) {
            QCOMPARE(program_.Closer().Take().size(), 1);
        }
    }

  private:
    ProgramUnderTest program_;
};

GEOMETRIE_APP_TEST_MAIN(WindowFontTest)
#include "app_window_font_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/error_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QStyle>
#include <QWindow>
#include <algorithm>

// Makes a message box at least as wide as its caption needs and lets the user copy its contents as
// text. The first show and each later layout request both end in the same step, which compares the
// box's width with an estimate from the title font and title-bar height. Copying is independent of
// this and runs from the key press to the clipboard.
int CaptionNeeds(const QWidget& window, const QString& caption) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    // Frame margins can be read only once a native window exists; until then the style's height
    // alone counts.
    const int frameTop =
        window.windowHandle() != nullptr ? window.windowHandle()->frameMargins().top() : 0;
    const int titleBar = std::max(
        frameTop, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    // The icon, three buttons and a margin.
    constexpr int kTitleBarSquares = 5;
    return QFontMetrics(titleFont).horizontalAdvance(caption) + kTitleBarSquares * titleBar;
}

QString CopiedBoxText(const QString& caption, const QString& text, const QStringList& buttons) {
    const QString rule = QStringLiteral("---------------------------\n");
    return rule + caption + u'\n' + rule + text + u'\n' + rule +
           buttons.join(QStringLiteral("   ")) + u'\n' + rule;
}

// QMessageBox fixes its size to its text when it is shown and at every
// layout request; the caption's width is applied after it.
bool ErrorBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        WidenForCaption();
    }
    return handled;
}

void ErrorBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    WidenForCaption();
}

void ErrorBox::WidenForCaption() {
    const int needed = CaptionNeeds(*this, windowTitle());
    if (width() >= needed) {
        return;
    }
    // Wrapped text can need fewer lines at the greater width, so a layout whose height depends on
    // width is asked again.
    const int height = layout() != nullptr && layout()->hasHeightForWidth()
                           ? layout()->totalHeightForWidth(needed)
                           : this->height();
    setFixedSize(needed, height);
}

void ErrorBox::keyPressEvent(QKeyEvent* event) {
    if (!event->matches(QKeySequence::Copy)) {
        QMessageBox::keyPressEvent(event);
        return;
    }
    QStringList buttonTexts;
    for (const QAbstractButton* button : buttons()) {
        // The text is a copy, so the button keeps its mnemonic: "&OK" is copied as "OK".
        buttonTexts << button->text().remove(u'&');
    }
    QGuiApplication::clipboard()->setText(CopiedBoxText(windowTitle(), text(), buttonTexts));
    event->accept();
}

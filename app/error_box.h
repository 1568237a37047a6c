// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message box of the error report: the system's standard box, at least
// as wide as its caption needs to show whole in the title bar.

#include <QMessageBox>

// The width a window needs for the window manager to show `caption` whole:
// the caption in the bold title-bar font, with room beside it for the
// window's icon and three buttons (minimise, maximise, close), each as wide
// as the title bar is high, and a margin of that size.
//   a caption 60 pixels wide in bold, a title bar 20 pixels high -> 160
int CaptionNeeds(const QWidget& window, const QString& caption);

// The box as Ctrl+C puts it on the clipboard, as Windows' own boxes do, so
// that a pupil can paste a message for a teacher:
//   "geometrie", "'x' is not a valid floating point value.", {"OK"} ->
//   ---------------------------
//   geometrie
//   ---------------------------
//   'x' is not a valid floating point value.
//   ---------------------------
//   OK
//   ---------------------------
QString CopiedBoxText(const QString& caption, const QString& text, const QStringList& buttons);

// A QMessageBox that, whenever it sizes itself to its text, widens to
// CaptionNeeds of its caption, and copies itself on Ctrl+C (CopiedBoxText)
// on every system. It stays a QMessageBox to screen readers and to tests (no
// class of its own in Qt's meta-object system).
class ErrorBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void WidenForCaption();
};

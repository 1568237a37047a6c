// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The balloon that tells a pupil why a typed character did not go into a
// field that takes digits only. It points at the field's lower edge, or at
// its upper edge where the screen has no room below or where it would cover
// a push button or the next field to type into; across, it stays within the
// field's window and the screen. It speaks in the field's font (the
// window's), never takes the focus nor a click (a click goes to what lies
// under it), and goes at the next click in the program, when the focus
// leaves the field (the window losing the activation included), when the
// field's window moves, or after kRefusedKeyNoticeTime. The field itself
// ends it at its next key press; the next refusal shows a new one.

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

class QKeyEvent;
class QPainterPath;

// Long enough to read its two sentences at a pupil's pace.
inline constexpr std::chrono::milliseconds kRefusedKeyNoticeTime{8000};

class RefusedKeyNotice : public QWidget {
    Q_OBJECT

  public:
    // A window of its own, owned by `field`; hidden until Show.
    explicit RefusedKeyNotice(QWidget* field);

    // Shows the notice at the field for the refused text, or keeps it there
    // for its full time again when it is showing, and tells screen readers
    // about it. A character that the Czech keyboard puts on a digit key adds
    // how digits are typed there; typed on an on-screen keyboard, the text
    // tells how to paste with a finger instead of Ctrl+V:
    //   "," -> the title and the text
    //   "ě" -> the title, the text and "Číslice napíšete se Shiftem ..."
    //   "," on an on-screen keyboard -> the title and "... podržte prst v poli ..."
    void Show(const QString& refused);
    // What the notice says below its title.
    QString Text() const;
    // Hides the notice for good: it deletes itself.
    void Dismiss();
    // A key the field did not explain ends the notice; a modifier key alone
    // (Shift, as on the way to a digit) does not.
    void FieldKeyPressed(const QKeyEvent& event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Layout;
    Layout Measure() const;
    QPainterPath Outline() const;
    bool EndsTheNotice(QObject* watched, const QEvent* event) const;
    // The notice's place on the screen, its stem's direction and place.
    struct Placement;
    Placement Place(const Layout& layout, QSize size) const;

    QPointer<QWidget> field_;
    QTimer hideTimer_;
    bool pointsDown_ = false;        // above the field, its stem pointing down
    int stemX_ = 0;                  // where the stem's tip is, from the left edge
    bool shiftLine_ = false;         // the line on digits of the Czech keyboard
    bool onScreenKeyboard_ = false;  // typed on a touch screen's keyboard
};

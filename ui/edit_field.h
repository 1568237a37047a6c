// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field. With numbersOnly set, typing accepts digits only; pasted
// text is not filtered (the calculation converts whatever the field holds).
// A refused typed character is explained by a notice at the field. Its menu
// (a right click, or a long press on a touch screen) pastes from the
// system's clipboard.

#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <chrono>

class RefusedKeyNotice;

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool numbersOnly READ numbersOnly WRITE setNumbersOnly)

  public:
    explicit TEdit(QWidget* parent = nullptr);

    bool numbersOnly() const { return numbersOnly_; }
    // An on-screen keyboard offers digits for a field that takes only them.
    void setNumbersOnly(bool numbersOnly);

    // How long a finger rests on the field before its menu opens.
    static constexpr std::chrono::milliseconds kLongPress{500};

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ExplainRefusal(const QString& refused);
    void OpenMenuAfterLongPress();
    void WatchForLongPress(const QMouseEvent& press);

    bool numbersOnly_ = false;
    QPointer<RefusedKeyNotice> notice_;  // while one is showing
    // A touch resting on the field: where, and whether its menu opened.
    QTimer longPress_;
    QPoint pressedAt_;
    bool menuOpenedByPress_ = false;
};

// Puts a text of the program's own (a result) into `field`, shown from its
// first character: QLineEdit::setText leaves the caret at the end, so a text
// wider than the field would show only its end ("-6,28…E100" as a positive
// number). What the user types or pastes keeps Qt's behaviour.
void SetShownText(QLineEdit& field, const QString& text);

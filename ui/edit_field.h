// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field. With numbersOnly set, typing accepts digits only; pasted
// text is not filtered (the calculation converts whatever the field holds).
// A refused typed character is explained by a notice at the field.

#include <QLineEdit>
#include <QPointer>

class RefusedKeyNotice;

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool numbersOnly READ numbersOnly WRITE setNumbersOnly)

  public:
    explicit TEdit(QWidget* parent = nullptr);

    bool numbersOnly() const { return numbersOnly_; }
    void setNumbersOnly(bool numbersOnly) { numbersOnly_ = numbersOnly; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    void ExplainRefusal(const QString& refused);

    bool numbersOnly_ = false;
    QPointer<RefusedKeyNotice> notice_;  // while one is showing
};

// Puts a text of the program's own (a result) into `field`, shown from its
// first character: QLineEdit::setText leaves the caret at the end, so a text
// wider than the field would show only its end ("-6,28…E100" as a positive
// number). What the user types or pastes keeps Qt's behaviour.
void SetShownText(QLineEdit& field, const QString& text);

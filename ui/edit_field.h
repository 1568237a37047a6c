#pragma once
// A one-line field. With numbersOnly set, typing accepts digits only; pasted
// text is not filtered (the calculation converts whatever the field holds).

#include <QLineEdit>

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
    bool numbersOnly_ = false;
};

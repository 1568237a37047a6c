// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: its controls from the design file, the records of the
// last calculation, the timer and the drawing surface, and its handlers.

#include <QTimer>
#include <QWidget>

#include "calc/shapes.h"
#include "ui/canvas.h"
#include "ui_form1.h"

class QCheckBox;
class QRadioButton;

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

  public:
    // Builds the window from its design: sets Form1 first, then the
    // controls, the design picture and the running timer. Throws when the
    // window cannot be built.
    TForm1();
    ~TForm1() override;

    // Handlers, one per event of one control.
    void FormCreate();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void Button1Click();
    void Button2Click();
    void CheckBox1Click();
    void CheckBox2Click();
    // `sender` is the timer, as a timer's handler receives it; the tick does
    // not need it.
    void Timer1Timer(QObject* sender);

    // The window's outer size, frame and caption bar included.
    QSize OuterSize() const;
    void SetOuterSize(int width, int height);

    // The values of the last calculation.
    ShapeParameters Parameters{};
    ShapeResults Results{};

    QTimer* Timer1;
    TCanvas Canvas;

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ConnectEvents();
    // The radio button of a shape, and the shape of a radio button, by the
    // shape catalogue.
    QRadioButton* RadioButtonOf(ShapeKind shape) const;
    ShapeKind ShapeOf(const QRadioButton* button) const;
    void SelectShape(ShapeKind shape);
    // The shape's labelled picture, named for screen readers by the shape's
    // caption: Circle -> kruz.jpg, "Kružnice".
    void ShowShapePicture(ShapeKind shape);
    void ShowShapeLesson();
    void ApplyEnabledFields(ShapeKind shape);
    ShapeKind SelectedShape() const;
    // Sets a check box as the program does: its event runs at once, here,
    // and only when the state really changes.
    void SetChecked(QCheckBox* box, bool checked, void (::TForm1::*handler)());
    void ApplyOuterSize();
    void WatchFrameMargins();

    QSize outerSize_;
    QMargins appliedMargins_;
    QTimer frameWatch_;
    int frameWatchesLeft_ = 0;
    bool wasExposed_ = false;
    bool shownBefore_ = false;
    QSize exposedSize_;
};

// The one main window; set before its design is applied, cleared when it
// cannot be built.
extern TForm1* Form1;

// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's handlers. Each reaches the window and its controls
// through Form1, never through the control that raised its event.
#include "calc/number_text.h"
#include "calc/shape_catalogue.h"
#include "content/lesson_text.h"
#include "content/shape_picture.h"
#include "ui/credit_ticker.h"
#include "ui/edit_field.h"
#include "ui/form1.h"
#include "ui/hints.h"
#include "ui/memo_text.h"

namespace {

// The field's text goes through ParseNumber in the program's number format and is then narrowed to
// a double. An exception raised here leaves through Button1Click and ends in that slot's guard.
double StoredParameter(const QLineEdit* field) {
    return NarrowToDouble(ParseNumber(field->text().toStdU16String(), ProgramNumberFormat()));
}

QString ResultText(double value) {
    return QString::fromStdU16String(
        FormatNumber(Extended::FromDouble(value), ProgramNumberFormat()));
}

}  // namespace

// Needs Form1 set and its controls built. The starting shape is Rectangle for both the picture and
// the enabled fields; no radio button is read or changed here.
void TForm1::FormCreate() {
    Form1->SetOuterSize(800, 600);
    Form1->ShowShapePicture(ShapeKind::Rectangle);
    Form1->setWindowTitle(QStringLiteral("Výpočet obvodu a obsahu geometrických obrazců"));
    LoadLessonText(LessonText::Introduction(), *Form1->Memo1);
    SetShowHint(Form1->Image1, true);
    SetHint(Form1->Image1, QStringLiteral("Popis a značení základních geometrických obrazců"));
    for (QWidget* field : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5,
                           Form1->Edit6, Form1->Edit7, Form1->Edit8}) {
        SetShowHint(field, true);
    }
    SetHint(Form1->Edit1, QStringLiteral("Zadejte vstupní parametry obrazců"));
    // Edit1's hint is copied, so it has to be set before this loop runs.
    for (QWidget* field : {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
        SetHint(field, Hint(Form1->Edit1));
    }
    SetHint(
        Form1->Edit7,
        QStringLiteral("Po stisku tlačítka Výpočet zde obdržíte hodnotu obvodu vybraného obrazce"));
    SetHint(
        Form1->Edit8,
        QStringLiteral("Po stisku tlačítka Výpočet zde obdržíte hodnotu obsahu vybraného obrazce"));
    Form1->ApplyEnabledFields(ShapeKind::Rectangle);
}

void TForm1::RadioButton1Click() {
    Form1->SelectShape(Form1->ShapeOf(Form1->RadioButton1));
}
void TForm1::RadioButton2Click() {
    Form1->SelectShape(Form1->ShapeOf(Form1->RadioButton2));
}
void TForm1::RadioButton3Click() {
    Form1->SelectShape(Form1->ShapeOf(Form1->RadioButton3));
}
void TForm1::RadioButton4Click() {
    Form1->SelectShape(Form1->ShapeOf(Form1->RadioButton4));
}

// The picture and the fields follow `shape`, but the lesson is chosen from the radio buttons' own
// state, so the new button must already be checked when this runs.
void TForm1::SelectShape(ShapeKind shape) {
    Form1->ShowShapePicture(shape);
    Form1->ApplyEnabledFields(shape);
    Form1->ShowShapeLesson();
}

void TForm1::ShowShapePicture(ShapeKind shape) {
    LoadShapePicture(shape, Form1->Image1->Picture);
    // Every shape in the catalogue must name a radio button that is a direct child of the window;
    // the lookup's result is used without a null check.
    Form1->Image1->setAccessibleName(Form1->RadioButtonOf(shape)->text());
}

void TForm1::ShowShapeLesson() {
    if (Form1->CheckBox1->isChecked()) {
        LoadLessonText(LessonText::Fragment(Form1->SelectedShape()), *Form1->Memo1);
    } else {
        LoadLessonText(LessonText::Introduction(), *Form1->Memo1);
    }
}

// The catalogue's flags match Edit1 to Edit6 by position, so there may be at most six. A disabled
// field keeps its text.
void TForm1::ApplyEnabledFields(ShapeKind shape) {
    QWidget* const fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3,
                               Form1->Edit4, Form1->Edit5, Form1->Edit6};
    const EditableDimensions& editable = FactsOf(shape).editable;
    for (std::size_t i = 0; i < editable.size(); ++i) {
        fields[i]->setEnabled(editable[i]);
    }
}

// The first shape, in the catalogue's order, whose radio button is checked;
// the last one when none is.
ShapeKind TForm1::SelectedShape() const {
    for (const ShapeFacts& shape : kShapeCatalogue) {
        if (Form1->RadioButtonOf(shape.kind)->isChecked()) {
            return shape.kind;
        }
    }
    return kShapeCatalogue.back().kind;
}

// All six fields are read, disabled ones included. The values are stored one by one: an exception
// at Edit3 leaves new a and b beside the old c, d, v and r, with Results and both result fields
// unchanged.
void TForm1::Button1Click() {
    Form1->Parameters.a = StoredParameter(Form1->Edit1);
    Form1->Parameters.b = StoredParameter(Form1->Edit2);
    Form1->Parameters.c = StoredParameter(Form1->Edit3);
    Form1->Parameters.d = StoredParameter(Form1->Edit4);
    Form1->Parameters.v = StoredParameter(Form1->Edit5);
    Form1->Parameters.r = StoredParameter(Form1->Edit6);
    Form1->Results = ComputeShape(Form1->SelectedShape(), Form1->Parameters);
    SetShownText(*Form1->Edit7, ResultText(Form1->Results.perimeter));
    SetShownText(*Form1->Edit8, ResultText(Form1->Results.area));
}

// The check boxes stay as they are, so with CheckBox1 checked the next change of shape replaces
// the introduction with that shape's fragment.
void TForm1::Button2Click() {
    LoadLessonText(LessonText::Introduction(), *Form1->Memo1);
}

// Checking the box loads nothing by itself; the fragment appears at the next change of shape.
// Unchecking also clears CheckBox2, whose handler then returns at once, so the two handlers don't
// call each other endlessly.
void TForm1::CheckBox1Click() {
    if (Form1->CheckBox1->isChecked()) {
        return;
    }
    LoadLessonText(LessonText::Introduction(), *Form1->Memo1);
    Form1->SetChecked(Form1->CheckBox2, false, &::TForm1::CheckBox2Click);
}

void TForm1::CheckBox2Click() {
    if (!Form1->CheckBox2->isChecked()) {
        return;
    }
    // CheckBox2 checked implies CheckBox1 checked. SetChecked changes the state before running
    // CheckBox1Click, which therefore returns early and leaves the text to the next line.
    Form1->SetChecked(Form1->CheckBox1, true, &::TForm1::CheckBox1Click);
    LoadLessonText(LessonText::AdvancedSolution(), *Form1->Memo1);
}

// The size is read afresh at each tick, so the line follows a resized window: at 1000 x 700 its
// first character lands at (283, 650).
void TForm1::Timer1Timer(QObject*) {
    DrawCreditTick(Form1->Canvas, Form1->OuterSize());
}

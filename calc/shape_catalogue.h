// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the program knows about each shape, in one table: the window
// (its radio button, the fields it enables) and the content files (its
// picture, its program fragment) take their facts from here.

#include <array>
#include <string_view>

#include "calc/shapes.h"

// Which of the six dimensions a, b, c, d, v, r the user edits for a shape.
using EditableDimensions = std::array<bool, 6>;

struct ShapeFacts {
    ShapeKind kind;
    std::u16string_view radioButton;   // the control that selects it
    EditableDimensions editable;       // a, b, c, d, v, r
    std::u16string_view pictureFile;   // its labelled picture
    std::u16string_view fragmentFile;  // its lesson's program fragment
};

// In the order in which the window tests which shape is selected.
inline constexpr std::array<ShapeFacts, 4> kShapeCatalogue{{
    {ShapeKind::Rectangle,
     u"RadioButton1",
     {true, true, false, false, false, false},
     u"obd.jpg",
     u"M1.txt"},
    {ShapeKind::Triangle,
     u"RadioButton2",
     {true, true, true, false, true, false},
     u"troj.jpg",
     u"M2.txt"},
    {ShapeKind::Trapezoid,
     u"RadioButton3",
     {true, true, true, true, true, false},
     u"lich.jpg",
     u"M3.txt"},
    {ShapeKind::Circle,
     u"RadioButton4",
     {false, false, false, false, false, true},
     u"kruz.jpg",
     u"M4.txt"},
}};

// The row of `kind`:  Circle -> {Circle, u"RadioButton4", ..., u"kruz.jpg", u"M4.txt"}.
constexpr const ShapeFacts& FactsOf(ShapeKind kind) {
    for (const ShapeFacts& facts : kShapeCatalogue) {
        if (facts.kind == kind) {
            return facts;
        }
    }
    return kShapeCatalogue.front();
}

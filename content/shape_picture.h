// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of each shape.

#include <QString>

#include "calc/shapes.h"

class Picture;

// Rectangle -> "obd.jpg", Triangle -> "troj.jpg", Trapezoid -> "lich.jpg",
// Circle -> "kruz.jpg".
QString ShapePictureFileName(ShapeKind shape);

// Loads the shape's picture file from the working directory into `picture`
// (Picture::LoadFromFile); on failure `picture` keeps its graphic.
void LoadShapePicture(ShapeKind shape, Picture& picture);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/shape_picture.h"

#include "calc/shape_catalogue.h"
#include "content/picture.h"

// Takes a shape's picture name from the catalogue and passes it to the picture's loader, whose
// exceptions reach the caller unchanged.
QString ShapePictureFileName(ShapeKind shape) {
    const std::u16string_view file = FactsOf(shape).pictureFile;
    return QString::fromUtf16(file.data(), static_cast<qsizetype>(file.size()));
}

void LoadShapePicture(ShapeKind shape, Picture& picture) {
    picture.LoadFromFile(ShapePictureFileName(shape));
}

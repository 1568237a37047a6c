#include "content/shape_picture.h"

#include "content/picture.h"

QString ShapePictureFileName(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Rectangle:
            return QStringLiteral("obd.jpg");
        case ShapeKind::Triangle:
            return QStringLiteral("troj.jpg");
        case ShapeKind::Trapezoid:
            return QStringLiteral("lich.jpg");
        case ShapeKind::Circle:
            return QStringLiteral("kruz.jpg");
    }
    Q_UNREACHABLE();
}

void LoadShapePicture(ShapeKind shape, Picture& picture) {
    picture.LoadFromFile(ShapePictureFileName(shape));
}

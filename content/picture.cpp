// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/picture.h"

#include "content/content_file.h"
#include "content/picture_formats.h"

// Builds and loads each new graphic apart from the current one, so a throw on the way leaves the
// old graphic and skips the notification.
Picture::Picture() = default;
Picture::~Picture() = default;

void Picture::LoadFromFile(const QString& fileName) {
    std::unique_ptr<Graphic> graphic = PictureFormats().Find(fileName).create();
    graphic->LoadFromBytes(ReadContentFile(fileName));
    Replace(std::move(graphic));
}

void Picture::LoadFromBytes(const QByteArray& bytes, QStringView extension) {
    std::unique_ptr<Graphic> graphic = PictureFormats().FindExtension(extension).create();
    graphic->LoadFromBytes(bytes);
    Replace(std::move(graphic));
}

void Picture::Draw(QPainter& painter, QPoint topLeft) {
    if (graphic_) {
        graphic_->Draw(painter, topLeft);
    }
}

void Picture::Replace(std::unique_ptr<Graphic> graphic) {
    // Assigned before the callback runs, so the callback sees the new graphic; pointers from an
    // earlier GetGraphic() dangle from here on.
    graphic_ = std::move(graphic);
    if (onChange_) {
        onChange_();
    }
}

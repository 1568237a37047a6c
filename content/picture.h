// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of a picture box: one graphic at a time, replaced whole by a
// successful load and kept as it is by a failed one.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "content/graphic.h"

class QPainter;

class Picture {
  public:
    Picture();
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Loads a picture file by its bare name (see ReadContentFile); its kind
    // comes from the extension through PictureFormats(). The new graphic
    // replaces the current one only when the whole load succeeded, and then
    // the change notification runs.
    //   LoadFromFile("obd.jpg") -> a JPEG picture, header read, not decoded
    // Throws EInvalidGraphic for an unknown extension (the file is not
    // touched), EFOpenError, EOutOfMemory, or what the kind's LoadFromBytes
    // throws (EJPEG for a bad header).
    void LoadFromFile(const QString& fileName);

    // The same for bytes at hand (a picture held as a resource), with the
    // kind named by an extension: LoadFromBytes(bytes, u"jpg").
    void LoadFromBytes(const QByteArray& bytes, QStringView extension);

    // Draws the graphic at its own size from `topLeft`; nothing when empty.
    // Throws what the graphic's first draw throws (see JpegPicture::Draw).
    void Draw(QPainter& painter, QPoint topLeft);

    // nullptr until a load succeeded.
    Graphic* GetGraphic() const { return graphic_.get(); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // Runs after every change of the graphic, so that the box can schedule a
    // repaint.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  private:
    void Replace(std::unique_ptr<Graphic> graphic);

    std::unique_ptr<Graphic> graphic_;
    std::function<void()> onChange_;
};

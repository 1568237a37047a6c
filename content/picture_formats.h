// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table of picture kinds, chosen by a file name's extension.

#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

#include "content/graphic.h"

struct PictureFormat {
    QString extension;  // lower case, without the dot: "jpg"
    QString description;
    std::function<std::unique_ptr<Graphic>()> create;  // a new, empty picture
};

class PictureFormatTable {
  public:
    // The six kinds known from the start: wmf, emf, ico, tiff, tif, bmp.
    PictureFormatTable();

    void Register(PictureFormat format);

    // The entry for a file name's extension (see PictureFileExtension),
    // compared in lower case; the latest registration wins.
    //   "obd.jpg", "OBD.JPG" -> the "jpg" entry
    // Throws EInvalidGraphic "Unknown picture file extension (.%s)" with the
    // extension as written: "a.PNG" -> "(.PNG)", "noext" -> "(.)".
    const PictureFormat& Find(QStringView fileName) const;
    const PictureFormat& FindExtension(QStringView extension) const;

  private:
    std::vector<PictureFormat> entries_;
};

// The program's one table. RegisterJpegPictureFormats adds "jpeg" and "jpg"
// once at start-up, before any picture is loaded.
PictureFormatTable& PictureFormats();
void RegisterJpegPictureFormats();
void RegisterJpegPictureFormats(PictureFormatTable& table);

// The part of `fileName` behind its last ".", or "" when a "/", "\" or ":"
// follows that dot or there is none:
//   "obd.jpg" -> "jpg"   "a.b.JPEG" -> "JPEG"   "dir.d/name" -> ""   "name." -> ""
QStringView PictureFileExtension(QStringView fileName);

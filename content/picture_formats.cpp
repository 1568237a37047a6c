// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/picture_formats.h"

#include <algorithm>

#include "content/content_errors.h"
#include "content/jpeg_picture.h"
#include "content/unsupported_graphic.h"

namespace {

// Maps a picture file's extension to a factory for an empty graphic. A lookup cuts the extension
// from the name, lowers its case and searches the entries from newest to oldest, so registering
// JPEG must come before the first JPEG load.
PictureFormat UnsupportedFormat(const char* extension, const char* description) {
    const QString text = QString::fromLatin1(description);
    // The factory outlives this call inside the table, so it captures its own copy of the text.
    return {QString::fromLatin1(extension), text,
            [text] { return std::make_unique<UnsupportedGraphic>(text); }};
}

}  // namespace

PictureFormatTable::PictureFormatTable() {
    // No content file has these extensions; they stay so that such a name
    // fails as a kind this program cannot read, not as an unknown extension.
    entries_.push_back(UnsupportedFormat("wmf", "Metafiles"));
    entries_.push_back(UnsupportedFormat("emf", "Enhanced Metafiles"));
    entries_.push_back(UnsupportedFormat("ico", "Icons"));
    entries_.push_back(UnsupportedFormat("tiff", "TIFF Images"));
    entries_.push_back(UnsupportedFormat("tif", "TIFF Images"));
    entries_.push_back(UnsupportedFormat("bmp", "Bitmaps"));
}

void PictureFormatTable::Register(PictureFormat format) {
    // Growing the vector can move the entries, so a reference from an earlier Find must not be
    // used after this.
    entries_.push_back(std::move(format));
}

const PictureFormat& PictureFormatTable::Find(QStringView fileName) const {
    return FindExtension(PictureFileExtension(fileName));
}

const PictureFormat& PictureFormatTable::FindExtension(QStringView extension) const {
    // Only the searched extension is lowered; an entry registered as "JPG" would never match.
    const QString lower = extension.toString().toLower();
    // The newest registration wins.
    const auto found =
        std::find_if(entries_.rbegin(), entries_.rend(),
                     [&lower](const PictureFormat& f) { return f.extension == lower; });
    if (found != entries_.rend()) {
        return *found;
    }
    throw EInvalidGraphic(
        QStringLiteral("Unknown picture file extension (.%1)").arg(extension).toStdU16String());
}

PictureFormatTable& PictureFormats() {
    // Built on the first call, so registration does not depend on the initialisation order of
    // other statics.
    static PictureFormatTable table;
    return table;
}

void RegisterJpegPictureFormats(PictureFormatTable& table) {
    for (const char* extension : {"jpeg", "jpg"}) {
        table.Register({QString::fromLatin1(extension), QStringLiteral("JPEG Image File"),
                        [] { return std::make_unique<JpegPicture>(); }});
    }
}

void RegisterJpegPictureFormats() {
    RegisterJpegPictureFormats(PictureFormats());
}

QStringView PictureFileExtension(QStringView fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0) {
        return {};
    }
    // For "name." this slices at the very end, which is allowed and gives an empty view.
    const QStringView extension = fileName.sliced(dot + 1);
    // In "dir.d/name" the last dot belongs to the folder: the slice "d/name" holds a "/", so there
    // is no extension.
    for (const QChar c : extension) {
        if (c == u'/' || c == u'\\' || c == u':') {
            return {};
        }
    }
    // A view into the caller's characters, valid only while they live.
    return extension;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr char kFallbackFolder[] = "/usr/share/wine/fonts";
constexpr int kDesignPixelSize = 11;

}  // namespace

void RegisterWindowFonts() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive)) {
        return;
    }
    // A file that cannot be loaded raises no error here; text then falls to the substitute Qt
    // picks for WindowFont.
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        QFontDatabase::addApplicationFont(QStringLiteral("%1/%2").arg(kFallbackFolder, file));
    }
}

QFont WindowFont(int dotsPerInch) {
    QFont font(QStringLiteral("Tahoma"));
    // Pixels, not points, since Qt would scale points by the resolution again: 11 * 120 / 96 =
    // 13.75, rounded to 14.
    font.setPixelSize(ScaleRounded(kDesignPixelSize, dotsPerInch, kDesignDotsPerInch));
    // Matters only where no Tahoma is found: steers Qt's substitute towards a sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

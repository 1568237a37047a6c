// SPDX-License-Identifier: GPL-3.0-or-later
#include "content/unsupported_graphic.h"

#include "content/content_errors.h"

// Fails without looking at the bytes, so Picture never takes such a graphic over.
void UnsupportedGraphic::LoadFromBytes(const QByteArray&) {
    throw EInvalidGraphic(
        QStringLiteral("Unsupported picture format (%1)").arg(description_).toStdU16String());
}

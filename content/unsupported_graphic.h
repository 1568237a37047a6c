// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A kind of picture that has a place in the table of picture formats but that
// this program does not read: no content file is of such a kind.

#include <QString>

#include "content/graphic.h"

class UnsupportedGraphic final : public Graphic {
  public:
    explicit UnsupportedGraphic(QString description) : description_(std::move(description)) {}

    // Throws EInvalidGraphic "Unsupported picture format (%s)" with the
    // kind's description: "Unsupported picture format (Bitmaps)".
    void LoadFromBytes(const QByteArray& bytes) override;

    int Width() const override { return 0; }
    int Height() const override { return 0; }
    void Draw(QPainter&, QPoint) override {}

  private:
    QString description_;
};

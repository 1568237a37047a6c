// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One picture of some kind, as a picture holder owns it.

#include <QByteArray>
#include <QPoint>

class QPainter;

class Graphic {
  public:
    Graphic() = default;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;
    virtual ~Graphic() = default;

    // Takes the bytes of a picture file of this kind; called once, on a new
    // graphic. Throws when they are no picture of this kind.
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Draws the picture at its own size with its top-left corner at
    // `topLeft`; the caller clips. May throw where a kind decodes lazily.
    virtual void Draw(QPainter& painter, QPoint topLeft) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture box: shows its picture at the picture's own size from the top-
// left corner, cut at the box's edges; where the picture does not reach, the
// window's ground shows through.

#include <QWidget>

#include "content/picture.h"

class TImage : public QWidget {
    Q_OBJECT

  public:
    explicit TImage(QWidget* parent = nullptr);

    ::Picture Picture;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

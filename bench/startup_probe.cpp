// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, watched: its start-up is complete when the picture box
// and the text panel have both been painted with their content.
#include "app/startup.h"
#include "paint_watch.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, [](TApplication&) {
        new PaintWatch({QStringLiteral("Image1"), QStringLiteral("qt_scrollarea_viewport")});
    });
}

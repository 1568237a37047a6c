// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The design's widths were measured for its own platform's font and
// controls; here the glyphs of the same font, or a style's check mark, may
// come out a few pixels wider, which would cut a caption short.

class QWidget;

// Every label, check box and radio button of `window` whose caption needs
// more than its width grows to the right until the caption shows whole;
// nothing else changes, and a control that fits keeps its width.
//   label "Obvod", 32 wide, text 35 wide -> 35 wide
//   check box "Pokročilé řešení", 97 wide, needs 104 -> 104 wide
//   radio button "Obdélník", 75 wide, needs 66 -> unchanged
void FitCaptions(QWidget* window);

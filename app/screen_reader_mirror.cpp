// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop systems' screen readers read Qt's accessible objects directly.
#include "app/screen_reader_mirror.h"

void MirrorForScreenReaders() {}

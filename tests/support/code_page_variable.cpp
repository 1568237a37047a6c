// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/system_facts.h"

// A fixed yes; the environment itself is never looked at.
bool CodePageVariableRead() {
    return true;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "calc/number_text.h"

// The rule for the separator the regional settings give: only a single
// character is taken; anything else leaves the point.
TEST(NumberFormatForTest, TakesOnlyASingleCharacter) {
    const struct {
        std::u16string separator;
        char16_t expected;
    } rows[] = {
        {u",", u','},
        {u".", u'.'},
        {u"\u066B", u'\u066B'},  // Arabic decimal separator
        {u"", u'.'},
        {u",.", u'.'},
        {u"\xD83D\xDE00", u'.'},  // one character, but two UTF-16 units
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NumberFormatFor(row.separator).DecimalSeparator, row.expected)
            << "separator of " << row.separator.size() << " units";
    }
}

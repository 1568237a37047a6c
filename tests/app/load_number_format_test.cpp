// SPDX-License-Identifier: GPL-3.0-or-later
// Run once per locale by CTest; EXPECTED_SEPARATOR tells what that locale uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/user_locale.h"

TEST(LoadNumberFormatTest, TakesTheLocalesDecimalSeparator) {
    const char* expected = std::getenv("EXPECTED_SEPARATOR");
    ASSERT_NE(expected, nullptr) << "run through CTest, which sets the locale";
    ASSERT_EQ(std::string(expected).size(), 1u);
    const NumberFormat format = LoadNumberFormat();
    EXPECT_EQ(format.DecimalSeparator, static_cast<char16_t>(expected[0]));
    EXPECT_EQ(FormatNumber(Extended::FromDouble(2.5), format),
              std::u16string(u"2") + format.DecimalSeparator + u"5");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/credit_ticker.h"

#include <QString>
#include <chrono>

#include "ui/canvas.h"

namespace {

// Draws a fixed line one character per call; CreditPos keeps the place, and the colour changes
// only at the wrap. RandomSeed, which picks the colour, is 0 until SeedRandom runs.
constexpr std::int32_t kCreditLength = 32;
constexpr std::u16string_view kCredit = u"Geometrie pro školu – verze 1.0 ";
static_assert(kCredit.size() == kCreditLength);

}  // namespace

const std::u16string_view CreditText = kCredit;
std::int32_t CreditPos = 0;
std::uint32_t RandomSeed = 0;

void SeedRandom() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    RandomSeed = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count());
}

int RandomBelow(int n) {
    RandomSeed = RandomSeed * 134775813u + 1u;
    // The high half of the 64-bit product scales the state to the range: state 2^31 with n = 256
    // gives 128.
    return static_cast<int>((std::uint64_t{RandomSeed} * static_cast<std::uint32_t>(n)) >> 32);
}

void DrawCreditTick(TCanvas& canvas, QSize outerSize) {
    canvas.Font.font.setFamily(QStringLiteral("Courier New"));
    ++CreditPos;
    if (CreditPos > kCreditLength) {
        // Back to 1, not 0, because the lookup below subtracts 1.
        CreditPos = 1;
        canvas.Font.color = QColor(RandomBelow(256), 0, 0);
    }
    const int x = outerSize.width() / 2 - 230 + 13 * CreditPos;
    const int y = outerSize.height() - 50;
    canvas.TextOut(x, y, QString(QChar(CreditText[CreditPos - 1])));
}

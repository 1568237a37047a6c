// SPDX-License-Identifier: GPL-3.0-or-later
// The software extended arithmetic against the x87 unit itself: the same
// operands through both, every result bit and every flag compared. Special
// operands pair with each other; random ones follow, as many per operation
// as GEOMETRIE_DIFFERENTIAL_COUNT says (ten million and more for a full
// run; CTest runs a smaller count).
#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/extended.h"

namespace {

// --- The x87 unit, as the reference ----------------------------------------

long double ToLongDouble(Extended x) {
    long double value = 0;
    const std::uint64_t significand = x.Significand();
    const auto signAndExponent =
        static_cast<std::uint16_t>((x.Negative() ? 0x8000u : 0u) | x.BiasedExponent());
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, 2);
    return value;
}

Extended FromLongDouble(long double value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return Extended::FromFields((signAndExponent & 0x8000u) != 0,
                                static_cast<std::uint16_t>(signAndExponent & 0x7FFFu), significand);
}

// Runs `step` on the x87 with every exception masked, 64-bit significand,
// rounding to nearest and no flag raised before it; gives the five flags.
template <typename Step>
unsigned OnTheX87(Step step) {
    const std::uint16_t control = 0x037F;
    asm volatile("fldcw %0" : : "m"(control) : "memory");
    asm volatile("fnclex" : : : "memory");
    step();
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status) : : "memory");
    asm volatile("fnclex" : : : "memory");
    return status & (kInvalidOperation | kZeroDivide | kOverflow | kUnderflow | kInexact);
}

enum class Operation { Add, Subtract, Multiply, Divide };
constexpr Operation kOperations[] = {Operation::Add, Operation::Subtract, Operation::Multiply,
                                     Operation::Divide};
const char* const kSymbols[] = {"+", "-", "*", "/"};

struct Outcome {
    Extended value;
    unsigned flags;
    bool operator==(const Outcome& o) const {
        return value.Negative() == o.value.Negative() &&
               value.BiasedExponent() == o.value.BiasedExponent() &&
               value.Significand() == o.value.Significand() && flags == o.flags;
    }
};

Outcome X87(Operation operation, Extended a, Extended b) {
    volatile long double x = ToLongDouble(a), y = ToLongDouble(b);
    volatile long double result = 0;
    const unsigned flags = OnTheX87([&] {
        switch (operation) {
            case Operation::Add:
                result = x + y;
                break;
            case Operation::Subtract:
                result = x - y;
                break;
            case Operation::Multiply:
                result = x * y;
                break;
            case Operation::Divide:
                result = x / y;
                break;
        }
    });
    return {FromLongDouble(result), flags};
}

// `prepared`: the division through the divisor's reciprocal (ExtendedDivisor).
Outcome Software(Operation operation, Extended a, Extended b, bool prepared = false) {
    ExtendedEnvironment environment;
    Extended result;
    switch (operation) {
        case Operation::Add:
            result = a + b;
            break;
        case Operation::Subtract:
            result = a - b;
            break;
        case Operation::Multiply:
            result = a * b;
            break;
        case Operation::Divide:
            result = prepared ? a / ExtendedDivisor(b) : a / b;
            break;
    }
    return {result, environment.Raised()};
}

std::string Show(Extended x) {
    std::ostringstream out;
    out << (x.Negative() ? "-" : "+") << std::hex << std::setfill('0') << std::setw(4)
        << x.BiasedExponent() << ":" << std::setw(16) << x.Significand();
    return out.str();
}

std::string Show(const Outcome& o) {
    std::ostringstream out;
    out << Show(o.value) << " flags " << std::hex << o.flags;
    return out.str();
}

// Compares one operation on one pair; false (with a test failure) on a difference.
// A division is compared twice: by the plain divisor and by the prepared one.
bool Agrees(Operation operation, Extended a, Extended b) {
    const Outcome expected = X87(operation, a, b);
    for (const bool prepared : {false, true}) {
        if (prepared && operation != Operation::Divide) {
            break;
        }
        const Outcome actual = Software(operation, a, b, prepared);
        if (!(actual == expected)) {
            ADD_FAILURE() << Show(a) << " " << kSymbols[static_cast<int>(operation)]
                          << (prepared ? " (prepared) " : " ") << Show(b)
                          << "\n   x87:      " << Show(expected)
                          << "\n   software: " << Show(actual);
            return false;
        }
    }
    return true;
}

// --- Operands ---------------------------------------------------------------

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};

Extended Fields(bool negative, int biased, std::uint64_t significand) {
    return Extended::FromFields(negative, static_cast<std::uint16_t>(biased), significand);
}

// Positive values whose every pairing tests a boundary: each line says why.
std::vector<Extended> SpecialMagnitudes() {
    std::vector<Extended> values = {
        Fields(false, 0, 0),                        // zero
        Fields(false, 0, 1),                        // the smallest subnormal
        Fields(false, 0, 3),                        // two bits: ties when halved
        Fields(false, 0, kTop - 1),                 // the largest subnormal
        Fields(false, 0, kTop >> 1),                // a subnormal power of two
        Fields(false, 0, kTop),                     // pseudo-denormal: the x87 reads it as 2^-16382
        Fields(false, 0, kAllOnes),                 // the largest pseudo-denormal
        Fields(false, 1, kTop),                     // the smallest normal
        Fields(false, 1, kTop | 1),                 // just above it
        Fields(false, 1, kAllOnes),                 // just below 2^-16381
        Fields(false, 0x7FFE, kAllOnes),            // the largest finite value
        Fields(false, 0x7FFE, kTop),                // 2^16383
        Fields(false, 0x7FFD, kAllOnes),            // just below 2^16383
        Fields(false, 0x3FFF, kTop),                // 1
        Fields(false, 0x3FFF, kTop | 1),            // 1 + ulp
        Fields(false, 0x3FFE, kAllOnes),            // 1 - ulp/2
        Fields(false, 0x3FFF, kAllOnes),            // 2 - ulp
        Fields(false, 0x4000, kTop),                // 2
        Fields(false, 0x4000, kTop | 1),            // 2 + ulp
        Fields(false, 0x3FFF, 0xC000000000000000),  // 1.5
        Fields(false, 0x3FBF, kTop),                // 2^-64: half an ulp of 1, a tie in a sum
        Fields(false, 0x3FBF, kTop | 1),            // just above the tie
        Fields(false, 0x3FBE, kAllOnes),            // just below the tie
        Fields(false, 0x3FC0, kTop),                // 2^-63: one ulp of 1
        Fields(false, 0x3FFF, 0xAAAAAAAAAAAAAAAB),  // 4/3, rounded: inexact quotients
        Fields(false, 0x4002, 0xA000000000000000),  // 10
        Fields(false, 0x3FFB, 0xCCCCCCCCCCCCCCCD),  // 0.1
        Fields(false, 0x4001, 0xC90FDAA22168C235),  // 2 pi
        Fields(false, 0x43FE, 0xFFFFFFFFFFFFF800),  // the largest double
        Fields(false, 0x3C01, kTop),                // the smallest normal double
        Fields(false, 0x3BCD, kTop),                // the smallest subnormal double
        Fields(false, 0x7FFF, kTop),                // infinity
        Fields(false, 0x7FFF, 0xC000000000000000),  // quiet NaN, no payload
        Fields(false, 0x7FFF, 0xC000000000001234),  // quiet NaN with a payload
        Fields(false, 0x7FFF, kTop | 1),            // signalling NaN
        Fields(false, 0x7FFF, kTop | 0x4321),       // signalling NaN, another payload
        Fields(false, 0x7FFF, 0),                   // pseudo-infinity
        Fields(false, 0x7FFF, 0x4000000000000000),  // pseudo-NaN
        Fields(false, 0x3FFF, 0x4000000000000000),  // unnormal
        Fields(false, 0x4000, 0),                   // unnormal zero
    };
    return values;
}

std::vector<Extended> SpecialOperands() {
    std::vector<Extended> values;
    for (const Extended x : SpecialMagnitudes()) {
        values.push_back(x);
        values.push_back(-x);
    }
    return values;
}

// Random operands that reach every case: any bit pattern, values of every
// magnitude, neighbours of the range's ends, short significands (exact
// results and ties), and second operands close to the first (cancellation,
// quotients near one).
class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    std::pair<Extended, Extended> NextPair() {
        const Extended a = Next();
        Extended b = Next();
        if (random_() % 4 == 0) {
            // Near a: the same exponent or one apart, a few bits different.
            const int biased = a.BiasedExponent() + static_cast<int>(random_() % 3) - 1;
            b = Fields(random_() % 2 != 0, biased & 0x7FFF,
                       a.Significand() ^ (random_() >> (random_() % 64)));
        }
        return {a, b};
    }

  private:
    Extended Next() {
        const bool negative = random_() % 2 != 0;
        const std::uint64_t significand = random_();
        switch (random_() % 8) {
            case 0:  // any pattern at all
                return Fields(negative, static_cast<int>(random_() & 0x7FFF), significand);
            case 1:  // subnormal, or a normal just above the bottom
                return random_() % 2 != 0
                           ? Fields(negative, 0, significand >> (random_() % 64) & (kTop - 1))
                           : Fields(negative, 1 + static_cast<int>(random_() % 130),
                                    significand | kTop);
            case 2:  // near the top of the range
                return Fields(negative, 0x7FFE - static_cast<int>(random_() % 130),
                              significand | kTop);
            case 3:  // short significands: exact products, sums and ties
                return Fields(negative, 0x3FFF + static_cast<int>(random_() % 256) - 128,
                              (significand | kTop) & ~(kAllOnes >> (random_() % 64)));
            case 4:  // halfway between the range's middle and its ends
                return Fields(negative,
                              random_() % 2 != 0 ? 0x2000 + static_cast<int>(random_() % 0x40)
                                                 : 0x5FC0 + static_cast<int>(random_() % 0x40),
                              significand | kTop);
            default:  // any normal value
                return Fields(negative, 1 + static_cast<int>(random_() % 0x7FFE),
                              significand | kTop);
        }
    }

    std::mt19937_64 random_;
};

std::uint64_t RandomCount() {
    const char* count = std::getenv("GEOMETRIE_DIFFERENTIAL_COUNT");
    return count != nullptr ? std::strtoull(count, nullptr, 10) : 200'000;
}

// --- The comparisons ----------------------------------------------------------

TEST(ExtendedDifferentialTest, EveryPairOfSpecialOperands) {
    const std::vector<Extended> operands = SpecialOperands();
    int differences = 0;
    for (const Operation operation : kOperations) {
        for (const Extended a : operands) {
            for (const Extended b : operands) {
                if (!Agrees(operation, a, b) && ++differences > 20) {
                    FAIL() << "too many differences";
                }
            }
        }
    }
}

TEST(ExtendedDifferentialTest, RandomOperands) {
    const std::uint64_t count = RandomCount();
    for (const Operation operation : kOperations) {
        Operands operands(20261217 + static_cast<int>(operation));
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto [a, b] = operands.NextPair();
            ASSERT_TRUE(Agrees(operation, a, b)) << "pair " << i;
        }
    }
}

Outcome X87FromDouble(double d) {
    volatile double input = d;
    volatile long double result = 0;
    const unsigned flags = OnTheX87([&] { result = input; });
    return {FromLongDouble(result), flags};
}

Outcome SoftwareFromDouble(double d) {
    ExtendedEnvironment environment;
    const Extended result = Extended::FromDouble(d);
    return {result, environment.Raised()};
}

// The narrowing store, compared as the double's bits and the flags.
std::pair<std::uint64_t, unsigned> X87ToDouble(Extended x) {
    volatile long double input = ToLongDouble(x);
    volatile double result = 0;
    const unsigned flags = OnTheX87([&] { result = static_cast<double>(input); });
    const double stored = result;
    std::uint64_t bits;
    std::memcpy(&bits, &stored, 8);
    return {bits, flags};
}

std::pair<std::uint64_t, unsigned> SoftwareToDouble(Extended x) {
    ExtendedEnvironment environment;
    const double result = x.ToDouble();
    std::uint64_t bits;
    std::memcpy(&bits, &result, 8);
    return {bits, environment.Raised()};
}

TEST(ExtendedDifferentialTest, WideningFromDouble) {
    std::mt19937_64 random(7);
    const std::uint64_t specials[] = {0,
                                      1,
                                      0x000FFFFFFFFFFFFF,
                                      0x0010000000000000,
                                      0x7FEFFFFFFFFFFFFF,
                                      0x3FF0000000000000,
                                      0x7FF0000000000000,
                                      0x7FF8000000000000,
                                      0x7FF0000000000001,
                                      0x7FF4000000000000,
                                      0x7FFFFFFFFFFFFFFF};
    std::vector<std::uint64_t> patterns(std::begin(specials), std::end(specials));
    for (int i = 0; i < 100000; ++i) {
        patterns.push_back(random());
    }
    for (const std::uint64_t pattern : patterns) {
        for (const std::uint64_t sign : {std::uint64_t{0}, kTop}) {
            double d;
            const std::uint64_t bits = pattern | sign;
            std::memcpy(&d, &bits, 8);
            const Outcome expected = X87FromDouble(d);
            const Outcome actual = SoftwareFromDouble(d);
            ASSERT_EQ(actual, expected)
                << std::hex << bits << ": x87 " << Show(expected) << ", software " << Show(actual);
        }
    }
}

TEST(ExtendedDifferentialTest, NarrowingToDouble) {
    std::vector<Extended> values = SpecialOperands();
    // Around the double range's ends and the rounding boundaries of 53 bits.
    for (const int biased : {0x3BCB, 0x3BCC, 0x3BCD, 0x3C00, 0x3C01, 0x43FE, 0x43FF, 0x3FFF}) {
        for (const std::uint64_t low :
             {std::uint64_t{0}, std::uint64_t{0x3FF}, std::uint64_t{0x400}, std::uint64_t{0x401},
              std::uint64_t{0x7FF}, std::uint64_t{0xC00}}) {
            values.push_back(Fields(false, biased, kTop | low));
            values.push_back(Fields(true, biased, kAllOnes - low));
        }
    }
    Operands operands(11);
    for (int i = 0; i < 200000; ++i) {
        const Extended x = operands.NextPair().first;
        values.push_back(x);
        // Pulled into the double's range and its subnormals.
        values.push_back(
            Fields(x.Negative(), 0x3BC0 + (x.BiasedExponent() % 0x850), x.Significand()));
    }
    for (const Extended x : values) {
        const auto expected = X87ToDouble(x);
        const auto actual = SoftwareToDouble(x);
        ASSERT_EQ(actual, expected)
            << Show(x) << std::hex << ": x87 " << expected.first << " flags " << expected.second
            << ", software " << actual.first << " flags " << actual.second;
    }
}

}  // namespace

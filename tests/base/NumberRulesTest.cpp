/*
 * Tests the number rules over tables of cases, naming the failing input on each miss. val reads
 * the leading number of a string. IsNumeric says whether a whole string or a QVariant is a number.
 * roundHalfEven rounds to an integer with ties going to even. numericPrintForm gives an integer's
 * printed form.
 */
#include "base/NumberRules.h"

#include <gtest/gtest.h>

struct ValCase
{
    const char *text;
    double expected;
};

TEST(NumberRulesVal, ReadsTheLeadingNumber)
{
    // Blanks, tabs and newlines between digits are skipped, so "  1 2 3" gives 123. Reading stops
    // at the first character that cannot continue the number, so "1,000" gives 1. D works like E,
    // and &H or &O reads hex or octal, where &HFFFF gives -1 rather than 65535.
    const ValCase cases[] = {
        {"162.55", 162.55},
        {"0162.5500", 162.55},
        {"  1 2 3", 123},
        {"\t5\n6", 56},
        {" - 3", -3},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"1.5.6", 1.5},
        {".5", 0.5},
        {"1e3", 1000},
        {"1D2", 100},
        {"1e", 1},
        {"2E-1", 0.2},
        {"1,000", 1},
        {"&HFF", 255},
        {"&HFFFF", -1},
        {"&O17", 15},
        {"&h1f", 31},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"Empty", 0},
        {".", 0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(NumberRulesIsNumeric, AcceptsWholeNumbersOnly)
{
    // Unlike val, IsNumeric needs all of the trimmed text to be a number, so "12abc" and "1e"
    // fail. A leading $ and commas are accepted, but a blank between sign and digits fails here
    // though val reads " - 3" as -3.
    const std::pair<const char *, bool> cases[] = {
        {"162.55", true}, {" 12 ", true},  {"-5", true},   {"1e3", true},    {"1,000", true},
        {"$5", true},     {"&HFF", true},  {".5", true},   {"", false},      {"   ", false},
        {"abc", false},   {"1e", false},   {".", false},   {"Empty", false}, {"12abc", false},
        {"1.2.3", false}, {"&HZZ", false}, {"- 5", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(IsNumeric(QString::fromLatin1(text)), expected) << '"' << text << '"';
}

TEST(NumberRulesIsNumeric, FieldValues)
{
    // A null QVariant is not numeric, a bool is, and a string follows the string rules.
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_TRUE(IsNumeric(QVariant(5)));
    EXPECT_TRUE(IsNumeric(QVariant(162.4)));
    EXPECT_TRUE(IsNumeric(QVariant(true)));
    EXPECT_TRUE(IsNumeric(QVariant(QStringLiteral("162.4"))));
    EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("Skip"))));
}

TEST(NumberRulesRounding, HalvesGoToEven)
{
    // Exact ties go to the even neighbour on both signs: 2.5 gives 2, -1.5 gives -2 and -0.5 gives
    // 0. Anything off the tie goes to the nearer integer.
    const std::pair<double, std::int64_t> cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},      {-0.5, 0},     {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {16.6667, 17}, {33.3333, 33}, {100.0, 100},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(NumberRulesPrintForm, BlankForSignAndTrailingBlank)
{
    // A number that is not negative gets a blank where the sign would be, and each shown result
    // ends in one blank.
    EXPECT_EQ(numericPrintForm(888), QStringLiteral(" 888 "));
    EXPECT_EQ(numericPrintForm(-5), QStringLiteral("-5 "));
    EXPECT_EQ(numericPrintForm(0), QStringLiteral(" 0 "));
    EXPECT_EQ(numericPrintForm(2147483647), QStringLiteral(" 2147483647 "));
}

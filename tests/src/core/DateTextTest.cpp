/*
 * Pins the one text form of dates, month/day/year and a 24-hour time, padded with zeros, and how
 * DateText and DateTime treat what does not fit it.
 */
#include "src/core/DateText.h"

#include <gtest/gtest.h>

TEST(DateText, WritesOneFixedPatternAndReadsItBack)
{
    const DateTime moment = DateTime::FromCivil(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(DateText::Format(moment), "03/05/2024 07:08:09");
    EXPECT_EQ(DateText::Parse("03/05/2024 07:08:09"), moment);
    EXPECT_EQ(DateText::Format(DateTime::MinValue()), "01/01/0001 00:00:00");
    EXPECT_EQ(DateText::Parse(DateText::Format(DateTime::MinValue())), DateTime::MinValue());
    const DateTime late = DateTime::FromCivil(9999, 12, 31, 23, 59, 59);
    EXPECT_EQ(DateText::Parse(DateText::Format(late)), late);
}

TEST(DateText, UnreadableTextIsTheMinimumDate)
{
    // The right shape is not enough: 30 February, month 13 and hour 24 are refused too, as is a
    // single character after the seconds.
    for (const char* text : {"", "2024-03-05 07:08:09", "3/5/2024 7:08:09 AM", "02/30/2024 10:00:00",
                             "13/01/2024 10:00:00", "03/05/2024 24:00:00", "03/05/2024 07:08:09Z", "True"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DateText::TryParse(text).has_value());
        EXPECT_TRUE(DateText::Parse(text).IsMinValue());
    }
}

TEST(DateText, TimePointsDropTheFractionOfASecond)
{
    // The 900 milliseconds are cut off, not rounded up to 10:00:01.
    const Clock::TimePoint at = Clock::FromCivil(CivilTime{2024, 3, 5, 10, 0, 0, 900, 2});
    EXPECT_EQ(DateTime::FromTimePoint(at), DateTime::FromCivil(2024, 3, 5, 10, 0, 0));
    EXPECT_EQ(DateTime::FromCivil(2024, 3, 5, 10, 0, 0).Date(), DateTime::FromCivil(2024, 3, 5));
    // The minimum is itself a midnight, so its distance from another midnight is a whole number of
    // 86400-second days.
    EXPECT_EQ((DateTime::FromCivil(2024, 3, 6) - DateTime::MinValue()).count() % 86400, 0);
}

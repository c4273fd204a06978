// Dates as DOS counts them and times of day as the BIOS ticks them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tables/calendar.h"

namespace {

// Checks the calendar in both directions. Dates become day numbers counted from 1 January 1980 as
// day 0, and the same numbers must give back the date and its weekday. Times of day become BIOS
// ticks and are read back, where a tick is coarser than a hundredth of a second, so the results
// are held to a tolerance instead of to equality.
TEST(Calendar, DaysDatesAndWeekdays) {
    struct Case {
        pc::Date date;
        std::uint32_t days;
        std::uint8_t weekday;  // 0 Sunday
    };
    // For 1 March 1984, the four years before give 366 + 3 x 365 = 1461 days, and January and
    // February of a leap year add 60, making 1521. Day 0 is a Tuesday (2), so the weekday is (1521
    // + 2) mod 7 = 4, a Thursday.
    const Case cases[] = {
        {{1980, 1, 1}, 0, 2},      {{1980, 2, 29}, 59, 5},    {{1980, 12, 31}, 365, 3},
        {{1981, 1, 1}, 366, 4},    {{1984, 3, 1}, 1521, 4},   {{1985, 1, 1}, 1827, 2},
        {{2000, 2, 29}, 7364, 2},  {{2099, 12, 31}, 43829, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::days_since_1980(c.date), c.days) << c.date.year << "-" << int(c.date.month);
        const pc::Date back = pc::date_of_day(c.days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(pc::weekday_of_day(c.days), c.weekday) << c.days;
    }
    EXPECT_FALSE(pc::is_dos_date({1985, 2, 29}));
    EXPECT_FALSE(pc::is_dos_date({2100, 1, 1}));
    EXPECT_FALSE(pc::is_dos_date({1984, 13, 1}));
    EXPECT_TRUE(pc::is_dos_date({2096, 2, 29}));
}

TEST(Calendar, TicksAndTimesOfDay) {
    EXPECT_EQ(pc::ticks_of_time({0, 0, 0, 0}), 0u);
    EXPECT_EQ(pc::ticks_of_time({1, 0, 0, 0}), 65544u);  // 1573040 / 24, rounded up
    const pc::TimeOfDay noon = pc::time_of_ticks(pc::ticks_per_day / 2);
    EXPECT_EQ(noon.hour, 12);
    EXPECT_EQ(noon.minute, 0);
    EXPECT_EQ(noon.second, 0);
    const pc::TimeOfDay last = pc::time_of_ticks(pc::ticks_per_day - 1);
    EXPECT_EQ(last.hour, 23);
    EXPECT_EQ(last.minute, 59);
    EXPECT_EQ(last.second, 59);
    // The last tick begins about 0.055 s before midnight, at 23:59:59.94.
    EXPECT_GE(last.hundredths, 94);
    // A time set reads back as itself, a tick at most later (the day's last
    // moments as its last tick).
    for (const pc::TimeOfDay time : {pc::TimeOfDay{9, 30, 0, 0}, pc::TimeOfDay{23, 59, 59, 99},
                                     pc::TimeOfDay{0, 0, 0, 1}, pc::TimeOfDay{13, 7, 42, 50}}) {
        const pc::TimeOfDay back = pc::time_of_ticks(pc::ticks_of_time(time));
        const int wanted = ((time.hour * 60 + time.minute) * 60 + time.second) * 100 + time.hundredths;
        const int got = ((back.hour * 60 + back.minute) * 60 + back.second) * 100 + back.hundredths;
        // A tick lasts about 5.5 hundredths, so rounding to one moves a time by less than 6.
        EXPECT_LT(std::abs(got - wanted), 6) << got << " for " << wanted;
        // 23:59:59.99 would round up to midnight; held to the last tick, it reads back earlier
        // than it was set.
        if (time.hour < 23) {
            EXPECT_GE(got, wanted);
        }
    }
}

}  // namespace

// calendar.h - dates as DOS counts them and the time of day as the BIOS ticks it.
//
// DOS keeps the date as a count of days since 1 January 1980 (a Tuesday) and
// knows the years 1980 to 2099; the BIOS counts the time of day in timer
// ticks from midnight, 1800B0h ticks a day (65536 timer clocks each, about
// 18.2 a second). DOS turns ticks into hundredths of a second and back with
// that day length, so a day of ticks is exactly 24 hours.
//
//   const std::uint32_t day = pc::days_since_1980({1984, 3, 1});   // 1521
//   pc::Date date = pc::date_of_day(day);  pc::weekday_of_day(day); // Thursday: 4
#pragma once

#include <cstdint>

namespace pc {

inline constexpr std::uint32_t ticks_per_day = 0x1800B0;
inline constexpr std::uint32_t hundredths_per_day = 8640000;
inline constexpr std::uint16_t first_dos_year = 1980;
inline constexpr std::uint16_t last_dos_year = 2099;

struct Date {
    std::uint16_t year;
    std::uint8_t month;  // 1 to 12
    std::uint8_t day;    // 1 to 31
};

struct TimeOfDay {
    std::uint8_t hour, minute, second, hundredths;
};

// A moment of the virtual PC's calendar: where its clock starts.
struct Moment {
    Date date;
    TimeOfDay time;
};

constexpr bool is_leap_year(std::uint16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr std::uint8_t days_in_month(std::uint16_t year, std::uint8_t month) {
    constexpr std::uint8_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return static_cast<std::uint8_t>(days[month - 1] + (month == 2 && is_leap_year(year) ? 1 : 0));
}

// A date DOS accepts: 1980-01-01 to 2099-12-31.
constexpr bool is_dos_date(const Date& date) {
    return date.year >= first_dos_year && date.year <= last_dos_year && date.day >= 1 &&
           date.day <= days_in_month(date.year, date.month);
}

constexpr bool is_time_of_day(const TimeOfDay& time) {
    return time.hour < 24 && time.minute < 60 && time.second < 60 && time.hundredths < 100;
}

// Days from 1980-01-01 to a DOS date.
constexpr std::uint32_t days_since_1980(const Date& date) {
    std::uint32_t days = 0;
    for (std::uint16_t year = first_dos_year; year < date.year; ++year) days += is_leap_year(year) ? 366u : 365u;
    for (std::uint8_t month = 1; month < date.month; ++month) days += days_in_month(date.year, month);
    return days + date.day - 1u;
}

// The date `days` after 1980-01-01 (past 2099 the years run on).
constexpr Date date_of_day(std::uint32_t days) {
    std::uint16_t year = first_dos_year;
    while (days >= (is_leap_year(year) ? 366u : 365u)) {
        days -= is_leap_year(year) ? 366u : 365u;
        ++year;
    }
    std::uint8_t month = 1;
    while (days >= days_in_month(year, month)) {
        days -= days_in_month(year, month);
        ++month;
    }
    return {year, month, static_cast<std::uint8_t>(days + 1)};
}

// 0 for Sunday to 6 for Saturday, as int 21h AH=2Ah gives it.
constexpr std::uint8_t weekday_of_day(std::uint32_t days) { return static_cast<std::uint8_t>((days + 2) % 7); }

// The time of day at a tick count (counts of a day or more read as the day's last moment).
constexpr TimeOfDay time_of_ticks(std::uint32_t ticks) {
    if (ticks >= ticks_per_day) ticks = ticks_per_day - 1;
    const auto hundredths = static_cast<std::uint32_t>(std::uint64_t{ticks} * hundredths_per_day / ticks_per_day);
    const auto part = [hundredths](std::uint32_t unit, std::uint32_t count) {
        return static_cast<std::uint8_t>(hundredths / unit % count);
    };
    return {part(360000, 24), part(6000, 60), part(100, 60), part(1, 100)};
}

// The first tick count at which the time of day reads `time` or later (the
// day's last tick for the moments after it).
constexpr std::uint32_t ticks_of_time(const TimeOfDay& time) {
    const std::uint64_t hundredths = time.hour * 360000ull + time.minute * 6000ull + time.second * 100ull + time.hundredths;
    const auto ticks = static_cast<std::uint32_t>((hundredths * ticks_per_day + hundredths_per_day - 1) / hundredths_per_day);
    return ticks < ticks_per_day ? ticks : ticks_per_day - 1;
}

}  // namespace pc

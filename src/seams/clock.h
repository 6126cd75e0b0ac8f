#pragma once

namespace vantor {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() = 0;
    virtual double secondsSinceMidnight() = 0;
};

}  // namespace vantor

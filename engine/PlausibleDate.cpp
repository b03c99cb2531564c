#include "engine/PlausibleDate.h"

#include "engine/Calendar.h"

namespace sorvane {
namespace {

constexpr int kLongestMonth = 31;

// The last day a month may have under the policy; 0 for a number that is no month.
int LastDay(DatePolicy policy, int64_t year, int month) {
    const int monthLength = DaysInMonth(year, month);
    return policy.dayWithinItsMonth || monthLength == 0 ? monthLength : kLongestMonth;
}

}  // namespace

bool IsPlausibleDate(DatePolicy policy, int64_t year, int month, int day, int hour, int minute,
                     int second) {
    return year >= policy.earliestYear && year <= policy.latestYear && day >= 1 &&
           day <= LastDay(policy, year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59;
}

}  // namespace sorvane

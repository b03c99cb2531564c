#include "engine/WeekdayNames.h"

namespace sorvane {

const char* const weekdayNames[8] = {"", "일", "월", "화", "수", "목", "금", "토"};

const char* WeekdayName(int dayNumber) {
    if (dayNumber < 1 || dayNumber > 7) return weekdayNames[0];
    return weekdayNames[dayNumber];
}

}  // namespace sorvane

#include "WCLKHourPreferences.h"

#include <limits>

int WCLKWorkStartHour(qint64 stored)
{
    return stored >= 0 && stored <= 12 ? int(stored) : 8;
}

int WCLKWorkEndHour(qint64 stored)
{
    return stored >= 12 && stored <= 24 ? int(stored) : 19;
}

int WCLKGridMinutesOffset(qint64 stored)
{
    // The grids divide by the step: it is never 0 or below.
    return stored > 0 && stored <= std::numeric_limits<int>::max() ? int(stored) : 15;
}

#pragma once

#include <QtGlobal>

// The working hours and the step of the hour grids (the day and week views
// and their printed pages), read from the stored Dates preferences
// "3_StartHour", "3_EndHour" and "3_TimeInterval". A missing value reads
// as 0.
//
// Start: 0 (midnight) to 12 (noon), else 8. End: 12 (noon) to 24
// ("Midnight", the end of the day), else 19. Step: a positive number of
// minutes, else 15.
int WCLKWorkStartHour(qint64 stored);
int WCLKWorkEndHour(qint64 stored);
int WCLKGridMinutesOffset(qint64 stored);

#pragma once

#include <QString>

// The number as a modem may dial it: only the dialling characters 0-9, *, #,
// + and the pause and wait marks , p P w W are kept, in order. Everything
// else (spaces, dashes, brackets, and above all carriage returns and
// semicolons, which would end the dial command and start another) is dropped.
QString WFKDialableNumber(const QString &number);

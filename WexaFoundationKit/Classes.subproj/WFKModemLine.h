#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Takes the first whole line a modem sent from buffer: the bytes up to the
// first carriage return or line feed, read as Latin 1 and trimmed (possibly
// empty). Nothing while no line end arrived yet: the rest of a line that came
// in pieces stays in the buffer for the next read.
std::optional<QString> WFKTakeModemLine(QByteArray &buffer);

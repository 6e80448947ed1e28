#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates and times as lists show them: the default locale's short format,
// times in the local zone. Tables ask for the same cells at every repaint, so
// the texts are remembered (a bounded set per thread, forgotten when the
// default locale changes).
namespace platform {

QString shortDateTimeText(const QDateTime &moment); // empty for an invalid moment
QString shortDateText(const QDate &day);            // empty for an invalid day

} // namespace platform

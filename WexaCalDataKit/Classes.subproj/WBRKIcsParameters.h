#pragma once

#include <QLatin1StringView>
#include <QString>

#include <initializer_list>

// A parameter name of iCalendar text given another name, "SCHEDULE-STATUS="
// to "X-SCHEDULE-STATUS=" say: the parser refuses some parameters that
// calendar programs write.
struct WBRKParameterRename {
    QLatin1StringView from; // the name with its '='
    QLatin1StringView to;
    Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
};

// The text with those parameter names renamed. Only names are touched: those
// right after a ';' in the part of a property line before its value, folded
// lines followed and quoted parameter values skipped. A title or description
// that speaks of "SCHEDULE-STATUS=" keeps its words, and a parameter already
// named "X-SCHEDULE-STATUS=" stays as it is.
QString WBRKRenamedParameters(const QString &text, std::initializer_list<WBRKParameterRename> renames);

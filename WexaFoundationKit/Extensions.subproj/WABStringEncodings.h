#pragma once

#include <QList>
#include <QString>

// The text encodings an importer offers, by the numbers files and callers
// already use for them, with the converter names they map to.
namespace WABStringEncodings {

struct Entry
{
    int number = 0;        // 0: a separator
    QString title;
};

// The encoding menu below "Automatic", separators included, in menu order.
QList<Entry> menuEntries();

// The iconv (and, where Qt has one, QStringConverter) name of an encoding
// number; empty for one that has no converter here (NextStep, non-lossy
// ASCII, Symbol)
// or an unknown number.
QString converterName(int number);

} // namespace WABStringEncodings

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// The pasteboard form copied events and tasks travel in: the texts of each
// record one after the other, the list of their iCalendar texts under the
// kind's type and, when a category type is given, the list of their primary
// categories paired with the iCalendar texts (an empty string for none). A
// record without an iCalendar text gives its text only.
namespace WABRecordPasteboard {

struct Entry
{
    QString text;
    QString ics;
    QString categoryId;
};

QMimeData *mimeData(const QList<Entry> &entries, const QString &icsType, const QString &categoryType = {});

// The entries of events or tasks (pasteboardRepresentation(),
// icsStringRepresentation(), primaryCategoryId()).
template<class Record>
QMimeData *mimeDataFor(const QList<Record *> &records, const QString &icsType, const QString &categoryType = {})
{
    QList<Entry> entries;
    entries.reserve(records.size());
    for (const Record *record : records)
        entries.append({record->pasteboardRepresentation(), record->icsStringRepresentation(),
                        categoryType.isEmpty() ? QString() : record->primaryCategoryId()});
    return mimeData(entries, icsType, categoryType);
}

// What a pasteboard may bring: so many records, each text so long.
inline constexpr int maximumRecords = 2000;
inline constexpr int maximumTextLength = 1 << 20;

// The lists of such a pasteboard read back: the iCalendar texts and, when
// the category type is there, the category list as it stands (pairing it
// with the texts is the caller's rule). Nothing for a pasteboard without
// the iCalendar list or whose lists break that form (not lists of texts,
// too many entries, a text too long): the pasteboard may come from another
// program.
struct Lists
{
    QStringList icsTexts;
    std::optional<QStringList> categoryIds;
};
std::optional<Lists> read(const QMimeData *data, const QString &icsType, const QString &categoryType = {});

} // namespace WABRecordPasteboard

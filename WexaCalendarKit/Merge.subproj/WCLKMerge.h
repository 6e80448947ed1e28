#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The merge keys of events and tasks: "${<prefix>.<name>}" in a template text
// is replaced by the named value of the record's dictionary form (the
// property keys of the calendar data library: "summary", "dtstart", "due",
// "status", ...). A key with a name the kind does not know stays in the text.
namespace WCLKMerge {

enum class Kind { Event, Task };
// Plain: values enter the text as they are. Html: each value is escaped, for
// templates whose text is an HTML body.
enum class Form { Plain, Html };

struct Key
{
    QString name; // the part after the prefix: "title", "startdate", ...
    QString (*value)(const QVariantMap &record);
};

// The keys of a kind, in the order the merge-keys lists give them.
const QList<Key> &keys(Kind kind);

// The text with every key of the kind under the prefix replaced, in one pass
// (a value that itself looks like a key is not merged again). An empty prefix
// gives the text unchanged.
QString mergeFromTemplate(Kind kind, const QVariantMap &record, const QString &text, const QString &prefix,
                          Form form = Form::Plain);

// The "EventMergeKeys" or "TaskMergeKeys" list: entries {"value": key text}
// for the merge-keys panel, read from this library's resources.
QVariantList mergeKeyList(Kind kind);

} // namespace WCLKMerge

#pragma once

#include <QString>
#include <QVariantMap>

// The merge keys the message editor replaces itself, and the event and task
// keys it has the calendar inspectors replace. Keys are literal,
// case-sensitive texts; a key no step knows stays in the text.
namespace WMEKMerge {

enum class Part { Subject, HtmlBody, TextBody };

struct Values
{
    QString to;          // "${email.to}"
    QString fromName;    // "${email.fromname}"
    QString from;        // "${email.from}"
    QString subject;     // "${email.subject}"
    QString replyStatus; // both attendee-status keys, when not empty
    QVariantMap relatedEvent;
    QVariantMap relatedTodo;
};

// Replaces the e-mail and attendee-status keys, then the event keys (prefix
// "event") and the task keys (prefix "task"). In an HTML body every value
// is escaped.
QString replaceKeys(const QString &text, Part part, const Values &values);

// The event or task keys of a text, through the inspectors' merge classes
// found by name ("EventMerge" answering eventMergeFromTemplate, "TodoMerge"
// answering todoMergeFromTemplate); without the class the text is unchanged.
// In HTML each key is merged on its own and its value escaped.
QString mergeCalendarKeys(const QString &text, const QString &className, const QString &method,
                          const QVariantMap &record, const QString &prefix, bool html);

} // namespace WMEKMerge

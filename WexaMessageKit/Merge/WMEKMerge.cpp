#include "WMEKMerge.h"

#include "platform/foundation/ClassRegistry.h"

#include <QObject>
#include <QRegularExpression>
#include <QSet>

namespace WMEKMerge {

namespace {

const QString kTo = QStringLiteral("${email.to}");
const QString kFromName = QStringLiteral("${email.fromname}");
const QString kFrom = QStringLiteral("${email.from}");
const QString kSubject = QStringLiteral("${email.subject}");
const QString kTaskStatus = QStringLiteral("${task.me.attendee.status}");
const QString kEventStatus = QStringLiteral("${event.me.attendee.status}");

QString callMerge(QObject *merger, const char *method, const QVariantMap &record, const QString &text,
                  const QString &prefix)
{
    QString out = text;
    if (!QMetaObject::invokeMethod(merger, method, Qt::DirectConnection, Q_RETURN_ARG(QString, out),
                                   Q_ARG(QVariantMap, record), Q_ARG(QString, text), Q_ARG(QString, prefix)))
        return text;
    return out;
}

} // namespace

QString mergeCalendarKeys(const QString &text, const QString &className, const QString &method,
                          const QVariantMap &record, const QString &prefix, bool html)
{
    if (record.isEmpty() || !text.contains(QStringLiteral("${") + prefix + QLatin1Char('.')))
        return text;
    QObject *merger = platform::ClassRegistry::sharedInstance(className);
    if (!merger)
        return text;
    const QByteArray name = method.toLatin1();
    if (!html)
        return callMerge(merger, name.constData(), record, text, prefix);
    // One key at a time, so each value can be escaped before it enters the HTML.
    static const QRegularExpression key(QStringLiteral("\\$\\{[^}<>]*\\}"));
    QString out = text;
    QSet<QString> done;
    const QString start = QStringLiteral("${") + prefix + QLatin1Char('.');
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QString k = it.next().captured(0);
        if (!k.startsWith(start) || done.contains(k))
            continue;
        done.insert(k);
        const QString value = callMerge(merger, name.constData(), record, k, prefix);
        if (value != k)
            out.replace(k, value.toHtmlEscaped());
    }
    return out;
}

QString replaceKeys(const QString &text, Part part, const Values &values)
{
    const bool html = part == Part::HtmlBody;
    const auto v = [html](const QString &s) { return html ? s.toHtmlEscaped() : s; };
    QString s = text;
    s.replace(kTo, v(values.to));
    s.replace(kFromName, v(values.fromName));
    s.replace(kFrom, v(values.from));
    s.replace(kSubject, v(values.subject));
    if (!values.replyStatus.isEmpty()) {
        s.replace(kTaskStatus, v(values.replyStatus));
        s.replace(kEventStatus, v(values.replyStatus));
    }
    s = mergeCalendarKeys(s, QStringLiteral("EventMerge"), QStringLiteral("eventMergeFromTemplate"),
                          values.relatedEvent, QStringLiteral("event"), html);
    s = mergeCalendarKeys(s, QStringLiteral("TodoMerge"), QStringLiteral("todoMergeFromTemplate"),
                          values.relatedTodo, QStringLiteral("task"), html);
    return s;
}

} // namespace WMEKMerge

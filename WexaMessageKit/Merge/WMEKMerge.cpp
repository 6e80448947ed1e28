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
    // One pass over the text: each "${...}" is looked up once, and a merged
    // value is never scanned for keys again.
    const QString to = v(values.to), fromName = v(values.fromName), from = v(values.from), subject = v(values.subject);
    const QString status = values.replyStatus.isEmpty() ? QString() : v(values.replyStatus);
    const auto valueOf = [&](QStringView key) -> const QString * {
        if (key == kTo)
            return &to;
        if (key == kFromName)
            return &fromName;
        if (key == kFrom)
            return &from;
        if (key == kSubject)
            return &subject;
        if (!values.replyStatus.isEmpty() && (key == kTaskStatus || key == kEventStatus))
            return &status;
        return nullptr;
    };
    QString s;
    bool eventKeys = false, taskKeys = false;
    qsizetype done = 0;
    for (qsizetype open = text.indexOf(QLatin1String("${")); open >= 0; open = text.indexOf(QLatin1String("${"), done)) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open + 2);
        if (close < 0)
            break;
        const QStringView key = QStringView(text).mid(open, close - open + 1);
        if (const QString *value = valueOf(key)) {
            if (s.isEmpty())
                s.reserve(text.size() + 64);
            s.append(QStringView(text).mid(done, open - done));
            s.append(*value);
            done = close + 1;
        } else {
            eventKeys = eventKeys || key.startsWith(QLatin1String("${event."));
            taskKeys = taskKeys || key.startsWith(QLatin1String("${task."));
            // Keep the unknown text and look again just after its "${".
            s.append(QStringView(text).mid(done, open + 2 - done));
            done = open + 2;
        }
    }
    if (done == 0)
        s = text;
    else
        s.append(QStringView(text).mid(done));
    if (eventKeys)
        s = mergeCalendarKeys(s, QStringLiteral("EventMerge"), QStringLiteral("eventMergeFromTemplate"),
                              values.relatedEvent, QStringLiteral("event"), html);
    if (taskKeys)
        s = mergeCalendarKeys(s, QStringLiteral("TodoMerge"), QStringLiteral("todoMergeFromTemplate"),
                              values.relatedTodo, QStringLiteral("task"), html);
    return s;
}

} // namespace WMEKMerge

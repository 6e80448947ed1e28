#include "WABTaskListDrop.h"

#include "WCLKCalendarDrag.h"

#include "WABColumnIdentifiers.h"

#include "platform/mail/MailPasteboard.h"
#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QRegularExpression>

namespace WABTaskListDrop {

namespace {

bool carriesAny(const QMimeData *data, std::initializer_list<const char *> types)
{
    for (const char *type : types)
        if (carries(data, type))
            return true;
    return false;
}

// A file-name list naming at least one calendar file.
bool namesCalendarFiles(const QMimeData *data)
{
    for (const QString &path : platform::decodePasteboardFilenames(data, WCLKCalendarDrag::kMaxListCount)) {
        const QString lower = path.toLower();
        if (lower.endsWith(QLatin1String(".ics")) || lower.endsWith(QLatin1String(".vcs")))
            return true;
    }
    return false;
}

// The mime type a pasteboard type travels under: its registered one, or
// "application/x-<type>" for the marks of other lists.
QString formatOf(const QString &name)
{
    const QString mime = platform::mimeTypeForPasteboardType(name);
    return mime.isEmpty() ? QStringLiteral("application/x-") + name : mime;
}

} // namespace

bool carries(const QMimeData *data, const char *type)
{
    if (!data)
        return false;
    WCLKCalendarDrag::registerTypes();
    const QString name = QString::fromLatin1(type);
    if (data->hasFormat(name))
        return true;
    return data->hasFormat(formatOf(name));
}

Validation validate(const QMimeData *data, bool fromThisTable, bool betweenRows)
{
    if (!data || fromThisTable)
        return {};
    if (carriesAny(data, {"WABRDVUIDEvent", "WABUIDTask", "WABURITask", "WABRDVUIDTask"}))
        return {};
    if (carriesAny(data, {"WABURIEvent", "WABURICom", "ABPeopleUIDsPboardType"})
        || platform::MailPasteboard::offersMessages(data))
        return {Qt::CopyAction, true};
    if (betweenRows && namesCalendarFiles(data))
        return {Qt::CopyAction, false};
    return {};
}

Kind kindOf(const QMimeData *data)
{
    if (!data || carriesAny(data, {"WABUIDTask", "WABURITask", "WABRDVUIDTask", "WABRDVUIDEvent"}))
        return Kind::None;
    if (carries(data, "WABURICom"))
        return Kind::Communications;
    if (platform::MailPasteboard::offersMessages(data))
        return Kind::MailMessages;
    if (carries(data, "WABURIEvent"))
        return Kind::Events;
    if (carries(data, "ABPeopleUIDsPboardType"))
        return Kind::Contacts;
    if (namesCalendarFiles(data))
        return Kind::CalendarFiles;
    return Kind::None;
}

bool dragStartsInColumn(const QString &identifier)
{
    return identifier != TASK_STATUS && identifier != TASK_PRIORITY && identifier != TASK_PERCENTCOMPLETE;
}

QString sharedTasksListClass(const QMimeData *data)
{
    // A class name only: the receiver looks the class up by it.
    static const QRegularExpression className(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,99}$"));
    for (const char *type : {"WABIPODUIDTask", "WABRDVUIDTask"}) {
        if (!carries(data, type))
            continue;
        const QString name = QString::fromLatin1(type);
        const QByteArray bytes = data->hasFormat(name) ? data->data(name) : data->data(formatOf(name));
        const QString value = QString::fromUtf8(bytes.left(200)).trimmed();
        return className.match(value).hasMatch() ? value : QString();
    }
    return {};
}

bool validateSourceDrop(const QMimeData *data, int childIndex)
{
    return childIndex < 0 && carriesAny(data, {"WABIPODUIDTask", "WABRDVUIDTask"});
}

} // namespace WABTaskListDrop

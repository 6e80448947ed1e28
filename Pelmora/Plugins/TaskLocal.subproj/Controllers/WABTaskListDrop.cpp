#include "WABTaskListDrop.h"

#include "WCLKCalendarDrag.h"
#include "WCMKLinkDrop.h"

#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>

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

} // namespace

bool carries(const QMimeData *data, const char *type)
{
    if (!data)
        return false;
    WCLKCalendarDrag::registerTypes();
    const QString name = QString::fromLatin1(type);
    if (data->hasFormat(name))
        return true;
    const QString mime = platform::mimeTypeForPasteboardType(name);
    return !mime.isEmpty() && data->hasFormat(mime);
}

Validation validate(const QMimeData *data, bool fromThisTable, bool betweenRows)
{
    if (!data || fromThisTable)
        return {};
    if (carriesAny(data, {"WABRDVUIDEvent", "WABUIDTask", "WABURITask", "WABRDVUIDTask"}))
        return {};
    if (carriesAny(data, {"WABURIEvent", "WABURICom", "NVMailBundlePasteboardType", "ABPeopleUIDsPboardType"}))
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
    if (carries(data, WCMKLinkDrop::kMailMessagesType))
        return Kind::MailMessages;
    if (carries(data, "WABURIEvent"))
        return Kind::Events;
    if (carries(data, "ABPeopleUIDsPboardType"))
        return Kind::Contacts;
    if (namesCalendarFiles(data))
        return Kind::CalendarFiles;
    return Kind::None;
}

} // namespace WABTaskListDrop

#include "WABEventCalendarCreation.h"

#include "WABEventTemplates.h"

#include <QFileInfo>

namespace WABEventCalendarCreation {

QString templateKey(bool withContacts, bool allDaysStrip)
{
    if (withContacts)
        return WABEventTemplates::meeting;
    return allDaysStrip ? WABEventTemplates::allDay : WABEventTemplates::standard;
}

WABEventCreation::Span monthSpan(const QDate &day, const QTime &now)
{
    return WABEventCreation::hourFrom(day, now.hour());
}

QString summaryWithAttendees(const QString &summary, const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += QLatin1Char(' ') + name;
    QString result = summary;
    return result.replace(QLatin1String("$ATTENDEES$"), text);
}

QStringList attachableFiles(const QStringList &paths)
{
    QStringList files;
    for (const QString &path : paths) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (path.isEmpty() || suffix == QLatin1String("vcf") || suffix == QLatin1String("ics")
            || suffix == QLatin1String("vcs"))
            continue;
        files << path;
    }
    return files;
}

} // namespace WABEventCalendarCreation

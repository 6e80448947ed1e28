#include "WABCalendarDragFiles.h"

#include "WABColumnIdentifiers.h"

#include "WBRKCalendarElement.h"
#include "WBRKElementIcal.h"
#include "WBRKEvent.h"
#include "WBRKIcalText.h"
#include "WBRKSchedulingMessages.h"
#include "WBRKTodo.h"
#include "WFKStringAdditions.h"

#include "WCLKCalendarDrag.h"
#include "WCMKLinkDrop.h"

#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QCoreApplication>
#include <QMimeData>
#include <QUrl>
#include <QSet>

namespace WABCalendarDragFiles {

namespace {

bool writeNew(const QString &path, const QByteArray &data)
{
    // Created, never opened: a stale file (or a link, or anything else put
    // there) makes the creation fail and is unlinked before a second try.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return false;
        QFile::remove(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    const bool written = file.write(data) == data.size();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

// Records all tasks or all events put their properties straight into the
// text (the properties their components would hold, in the same order); a
// record with nothing to write (no unique id, or an occurrence whose source
// is lost) is left out, as its component would be. Any other mix is written
// from the records' components.
QByteArray recordsText(icalcomponent *head, const QList<WBRKCalendarElement *> &records)
{
    QList<const WBRKTodo *> tasks;
    QList<const WBRKEvent *> events;
    for (const WBRKCalendarElement *record : records) {
        if (const auto *task = qobject_cast<const WBRKTodo *>(record))
            tasks << task;
        else if (const auto *event = qobject_cast<const WBRKEvent *>(record))
            events << event;
    }
    if (tasks.size() == records.size()) {
        tasks.removeIf([](const WBRKTodo *task) { return !WBRKElementIcal::canWrite(*task); });
        return WBRKIcalText::calendarText(
            head, tasks.size(), "VTODO", [&tasks](qsizetype i, WBRKIcalPropertySink &sink) {
                WBRKElementIcal::write(*tasks.at(i), sink);
            });
    }
    if (events.size() == records.size()) {
        events.removeIf([](const WBRKEvent *event) { return !WBRKElementIcal::canWrite(*event); });
        return WBRKIcalText::calendarText(
            head, events.size(), "VEVENT", [&events](qsizetype i, WBRKIcalPropertySink &sink) {
                WBRKElementIcal::write(*events.at(i), sink);
            });
    }
    return WBRKIcalText::calendarText(head, records.size(),
        [&records](qsizetype i) { return records.at(i)->component(); });
}

QByteArray publishText(const QList<WBRKCalendarElement *> &records)
{
    QStringList timezones;
    for (const WBRKCalendarElement *record : records) {
        // Events name their time zones; the calendar carries their definitions.
        if (const auto *event = qobject_cast<const WBRKEvent *>(record))
            for (const QString &definition : event->timezoneDefinitionsToWrite())
                if (!timezones.contains(definition))
                    timezones << definition;
    }
    // The head first, then each record written into the text as it comes:
    // the text is the one the whole calendar's component gives.
    const WBRKIcalComponentPtr head = WBRKSchedulingMessages::publishComponent({}, PRO_ID, timezones);
    return recordsText(head.get(), records);
}

} // namespace

QString cacheFolder()
{
    const QString base = platform::paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Pelmora/icsCache");
}

QString cleanName(const QString &summary, const QString &fallback)
{
    QString name = summary;
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isNull()
            || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    name = name.left(100).trimmed();
    return name.isEmpty() ? fallback : name;
}

QStringList fileNames(const QStringList &summaries, const QString &fallback)
{
    QStringList names;
    QSet<QString> used;
    for (const QString &summary : summaries) {
        const QString base = summary.isEmpty() ? fallback : summary;
        QString name = base;
        for (int n = 1; used.contains(name); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        used.insert(name);
        names << cleanName(name, fallback);
    }
    // Cleaning may make two names alike ("a/b" and "a:b"): number again.
    QSet<QString> taken;
    for (QString &name : names) {
        const QString base = name;
        for (int n = 1; taken.contains(name.toLower()); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        taken.insert(name.toLower());
    }
    return names;
}

Written write(const QList<WBRKCalendarElement *> &records, bool oneFilePerRecord, const Names &names,
              const QString &folder)
{
    Written written;
    const QString directory = folder.isEmpty() ? cacheFolder() : folder;
    if (directory.isEmpty() || records.isEmpty() || !QDir().mkpath(directory))
        return written;
    QList<QList<WBRKCalendarElement *>> groups;
    QStringList fileBases;
    if (oneFilePerRecord) {
        QStringList summaries;
        for (WBRKCalendarElement *record : records) {
            groups << QList<WBRKCalendarElement *>{record};
            summaries << record->summary();
        }
        fileBases = fileNames(summaries, names.one);
    } else {
        groups << records;
        fileBases << names.all + QLatin1Char('-') + WFKStringAdditions::uniqueString();
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QByteArray text = publishText(groups.at(i));
        if (text.isEmpty())
            continue;
        const QString path = directory + QLatin1Char('/') + fileBases.at(i) + QStringLiteral(".ics");
        if (writeNew(path, text))
            written.paths << path;
        else
            written.failed << path;
    }
    return written;
}

QStringList uriStrings(const QList<WBRKCalendarElement *> &records, bool detachedHaveUris)
{
    QStringList uris;
    for (const WBRKCalendarElement *record : records)
        if (!record->isRecurrence() || (detachedHaveUris && record->isIcsDetached()))
            uris << record->objectID().URIRepresentation().toString();
    return uris;
}

Drag dragData(const QList<WBRKCalendarElement *> &records, bool oneFilePerRecord, const Names &names,
              const DragTypes &types, const QString &folder)
{
    Drag drag;
    if (records.isEmpty())
        return drag;
    WCMKLinkDrop::registerTypes();
    WCLKCalendarDrag::registerTypes();
    const Written written = write(records, oneFilePerRecord, names, folder);
    drag.failed = written.failed;
    drag.data = std::make_unique<QMimeData>();
    if (const QStringList uris = uriStrings(records, types.detachedHaveUris); !uris.isEmpty())
        drag.data->setData(platform::mimeTypeForPasteboardType(types.uriType),
                           QJsonDocument(QJsonArray::fromStringList(uris)).toJson(QJsonDocument::Compact));
    QList<QUrl> urls;
    for (const QString &path : written.paths)
        urls << QUrl::fromLocalFile(path);
    drag.data->setUrls(urls);
    drag.data->setData(platform::mimeTypeForPasteboardType(types.uidType), types.mark);
    return drag;
}

void reportUnwritten(const QStringList &failed)
{
    if (failed.isEmpty())
        return;
    platform::AlertRequest request;
    request.messageText = QCoreApplication::translate("Localizable", "Some files could not be written.");
    request.informativeText = failed.join(QLatin1Char('\n'));
    request.buttons = {QCoreApplication::translate("Localizable", "OK")};
    platform::Alert::run(request);
    qWarning("%s - error when writing file to path:%s", "dragData", qPrintable(failed.join(QStringLiteral(", "))));
}

void copyInto(const QMimeData &from, QMimeData &to)
{
    for (const QString &format : from.formats())
        to.setData(format, from.data(format));
}

} // namespace WABCalendarDragFiles

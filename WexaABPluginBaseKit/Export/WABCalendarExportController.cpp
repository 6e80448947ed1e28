#include "WABCalendarExportController.h"

#include "WABColumnIdentifiers.h"
#include "WABExportPanel.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Alert.h"

#include "WBRKElementCsv.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include <QDebug>
#include <QDir>

QStringList WABCalendarExportController::fileTypes()
{
    return { QStringLiteral("ics"), QStringLiteral("txt"), QStringLiteral("csv") };
}

QStringList WABCalendarExportController::fileTypeNameKeys()
{
    return { QStringLiteral("iCalendar (ics)"), QStringLiteral("Tabulated Text (tsv)"),
             QStringLiteral("Comma Separated Text (csv)") };
}

WABCalendarExportController::Result WABCalendarExportController::finishExport(
    bool accepted, const QString &path, const QString &fileType, int exportType)
{
    if (!accepted)
        return { Outcome::Cancelled, {} };
    if (!m_dataSource)
        return { Outcome::NoRecords, {} };

    std::optional<QVariantList> records;
    switch (exportType) {
    case AllRecords:
        records = allRecords(m_dataSource->calendarStore());
        break;
    case ArrangedRecords:
        records = m_dataSource->arrangedObjects();
        break;
    case SelectedRecords:
        records = m_dataSource->selectedObjects();
        break;
    default:
        qWarning("%s,%s no export type (contectInfo) specified! export aborted!", className(), "finishExport");
        return { Outcome::UnknownType, {} };
    }
    if (!records)
        return { Outcome::NoRecords, {} };

    Result result { Outcome::Written, {} };
    bool written = false;
    if (fileType == QLatin1String("ics"))
        written = writeIcs(m_dataSource->calendarStore(), path, *records, &result.error);
    else if (fileType == QLatin1String("txt"))
        written = writeText(*records, QStringLiteral("\t"), path, &result.error);
    else if (fileType == QLatin1String("csv"))
        written = writeText(*records, QStringLiteral(","), path, &result.error);
    else
        return { Outcome::UnknownFormat, {} };
    if (!written)
        result.outcome = Outcome::WriteFailed;
    return result;
}

template<typename Record>
QList<Record *> WABCalendarExportController::recordsOf(const QVariantList &records)
{
    QList<Record *> result;
    result.reserve(records.size());
    for (const QVariant &value : records) {
        if (auto *record = qobject_cast<Record *>(value.value<QObject *>()))
            result << record;
    }
    return result;
}

template<typename Record>
static QVariantList variants(const QList<Record *> &records)
{
    QVariantList result;
    result.reserve(records.size());
    for (Record *record : records)
        result << QVariant::fromValue<QObject *>(record);
    return result;
}

// A failed text export tells the user why, as a failed calendar does.
static bool textWritten(std::optional<WBRKElementCsv::WriteError> failure, const QString &path, QString *error)
{
    if (!failure)
        return true;
    if (error)
        *error = WBRKElementCsv::failureText(*failure, path);
    return false;
}

// --- tasks -------------------------------------------------------------------

WABTaskExportController &WABTaskExportController::sharedInstance()
{
    static WABTaskExportController instance; // thread-safe first use
    return instance;
}

const char *WABTaskExportController::className() const
{
    return "WABTaskExportController";
}

QString WABTaskExportController::defaultFileNameKey() const
{
    return QStringLiteral("Tasks");
}

QStringList WABTaskExportController::textColumns() const
{
    return { QStringLiteral("summary"), QStringLiteral("priority"), QStringLiteral("percentComplete"),
             QStringLiteral("url"), QStringLiteral("location"), QStringLiteral("status"), QStringLiteral("type"),
             QStringLiteral("dtstart"), QStringLiteral("due"), QStringLiteral("completedDate"),
             QStringLiteral("note") };
}

QVariantList WABTaskExportController::allRecords(QObject *store) const
{
    auto *manager = qobject_cast<WBRKTodoManager *>(store);
    return manager ? variants(manager->findAllTasks()) : QVariantList {};
}

bool WABTaskExportController::writeIcs(QObject *store, const QString &path, const QVariantList &records,
                                       QString *error) const
{
    auto *manager = qobject_cast<WBRKTodoManager *>(store);
    return manager && manager->saveToIcsFile(path, recordsOf<WBRKTodo>(records), PRO_ID, error);
}

bool WABTaskExportController::writeText(const QVariantList &records, const QString &separator,
                                        const QString &path, QString *error) const
{
    return textWritten(WBRKElementCsv::writeFile(recordsOf<WBRKTodo>(records), textColumns(), separator, path), path,
                       error);
}

// --- events ------------------------------------------------------------------

WABEventExportController &WABEventExportController::sharedInstance()
{
    static WABEventExportController instance;
    return instance;
}

const char *WABEventExportController::className() const
{
    return "WABEventExportController";
}

QString WABEventExportController::defaultFileNameKey() const
{
    return QStringLiteral("Events");
}

QStringList WABEventExportController::textColumns() const
{
    return { QStringLiteral("summary"), QStringLiteral("url"), QStringLiteral("location"),
             QStringLiteral("status"), QStringLiteral("type"), QStringLiteral("dtstart"), QStringLiteral("dtend"),
             QStringLiteral("note") };
}

QVariantList WABEventExportController::allRecords(QObject *store) const
{
    auto *manager = qobject_cast<WBRKEventManager *>(store);
    return manager ? variants(manager->findAllEvents()) : QVariantList {};
}

bool WABEventExportController::writeIcs(QObject *store, const QString &path, const QVariantList &records,
                                        QString *error) const
{
    auto *manager = qobject_cast<WBRKEventManager *>(store);
    return manager && manager->saveToIcsFile(path, recordsOf<WBRKEvent>(records), PRO_ID, error);
}

bool WABEventExportController::writeText(const QVariantList &records, const QString &separator,
                                         const QString &path, QString *error) const
{
    return textWritten(WBRKElementCsv::writeFile(recordsOf<WBRKEvent>(records), textColumns(), separator, path), path,
                       error);
}

WABExportPanel *WABCalendarExportController::showModalPanelForWindow(QWidget *window, int exportType)
{
    const QString table = QStringLiteral("PluginStrings");
    auto *panel = new WABExportPanel(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QStringList names;
    for (const QString &key : fileTypeNameKeys())
        names << platform::localizedString(key, table);
    panel->setAvailableTypes(fileTypes(), names);
    panel->setDirectory(QDir::homePath());
    // The extension is always shown: the name carries the format's, which
    // follows the format pop-up. A bare name would let the dialog complete
    // it to an existing file of another format.
    panel->selectFile(platform::localizedString(defaultFileNameKey(), table) + QLatin1Char('.')
                      + fileTypes().constFirst());
    panel->setRequiredFileType(fileTypes().constFirst());
    QObject::connect(panel, &QDialog::finished, panel, [this, panel, window, exportType](int code) {
        const Result result = finishExport(code == QDialog::Accepted, panel->selectedFiles().value(0),
                                           panel->requiredFileType(), exportType);
        panel->cleanAccessoryView();
        if (result.outcome == Outcome::WriteFailed) {
            platform::AlertRequest request;
            request.messageText = result.error;
            platform::Alert::show(request, window);
        }
    });
    panel->open();
    return panel;
}

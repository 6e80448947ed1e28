#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QWidget;
class WABExportPanel;
class WBRKCalendarElement;

// What a browser (or any list of tasks or events) hands to an export: the
// records it shows and has selected, and its store. A list that cannot give
// one of the record lists answers nothing for it.
class WABExportDataSource
{
public:
    virtual ~WABExportDataSource() = default;
    virtual std::optional<QVariantList> selectedObjects() const { return std::nullopt; }
    virtual std::optional<QVariantList> arrangedObjects() const { return std::nullopt; }
    // The WBRKTodoManager of a task list, the WBRKEventManager of an event list.
    virtual QObject *calendarStore() const = 0;
};

// Writes tasks or events to a file as iCalendar, tab- or comma-separated
// text. The twins differ only in their store, their writers and columns;
// WABTaskExportController and WABEventExportController supply those.
class WABCalendarExportController
{
public:
    // Which records: the selected ones, the shown ones, or the whole store.
    enum ExportType { SelectedRecords = 0, ArrangedRecords = 1, AllRecords = 2 };
    enum class Outcome { Written, Cancelled, NoRecords, UnknownType, UnknownFormat, WriteFailed };
    struct Result
    {
        Outcome outcome = Outcome::Cancelled;
        QString error; // the writer's sentence for the user when writing failed, in every format
    };

    virtual ~WABCalendarExportController() = default;

    // Not owned; the list sets itself before each export.
    WABExportDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(WABExportDataSource *source) { m_dataSource = source; }

    // The file types offered, in the order of the format pop-up, with the
    // keys of their names; the first is the one chosen at first.
    static QStringList fileTypes();
    static QStringList fileTypeNameKeys();
    // The key of the default file name ("Tasks" / "Events").
    virtual QString defaultFileNameKey() const = 0;
    // The attribute keys of the separated-text columns, in order.
    virtual QStringList textColumns() const = 0;

    // Opens the save sheet on the window (in the home folder, with the
    // kind's file name and the format pop-up) and answers it at once; the
    // export runs when the sheet is accepted, a failed write is reported to
    // the user. The sheet deletes itself when it closes.
    WABExportPanel *showModalPanelForWindow(QWidget *window, int exportType);

    // The end of the save sheet: `accepted` false writes nothing; otherwise
    // the records of `exportType` go to `path` in the format of `fileType`
    // ("ics", "txt" or "csv").
    Result finishExport(bool accepted, const QString &path, const QString &fileType, int exportType);

protected:
    // The kind's class name, for the log.
    virtual const char *className() const = 0;
    virtual QVariantList allRecords(QObject *store) const = 0;
    virtual bool writeIcs(QObject *store, const QString &path, const QVariantList &records,
                          QString *error) const = 0;
    virtual bool writeText(const QVariantList &records, const QString &separator, const QString &path,
                           QString *error) const = 0;

    template<typename Record>
    static QList<Record *> recordsOf(const QVariantList &records);

private:
    WABExportDataSource *m_dataSource = nullptr;
};

class WABTaskExportController : public WABCalendarExportController
{
public:
    static WABTaskExportController &sharedInstance();
    QString defaultFileNameKey() const override;
    QStringList textColumns() const override;

protected:
    const char *className() const override;
    QVariantList allRecords(QObject *store) const override;
    bool writeIcs(QObject *store, const QString &path, const QVariantList &records, QString *error) const override;
    bool writeText(const QVariantList &records, const QString &separator, const QString &path,
                   QString *error) const override;
};

class WABEventExportController : public WABCalendarExportController
{
public:
    static WABEventExportController &sharedInstance();
    QString defaultFileNameKey() const override;
    QStringList textColumns() const override;

protected:
    const char *className() const override;
    QVariantList allRecords(QObject *store) const override;
    bool writeIcs(QObject *store, const QString &path, const QVariantList &records, QString *error) const override;
    bool writeText(const QVariantList &records, const QString &separator, const QString &path,
                   QString *error) const override;
};

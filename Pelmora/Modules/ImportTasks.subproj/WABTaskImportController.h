#pragma once

#include <QObject>
#include <QStringList>
#include <QImage>
#include <QVariantList>

#include <memory>

class QDialog;
class QRadioButton;
class WTKTableView;
class QCheckBox;
class QPushButton;
class QLabel;
class QProgressBar;
class QFileDialog;
class WABCalendarImportEngine;
class WBRKTodoManager;
class WBRKEventManager;

// The way into importing tasks and events: a choice of calendar files, the
// desktop's calendars, tab- or comma-separated text; the open panel or the
// calendar list; then the import with a progress panel that can cancel it,
// the stores saved after every calendar or file, and an alert that ends it
// with the count of events and tasks imported and why a file gave nothing
// (see WABCalendarImportReport). Text files go to the task
// or event text import. One instance serves the program for its whole life,
// so it outlives every import it runs.
class WABTaskImportController : public QObject
{
    Q_OBJECT

public:
    static WABTaskImportController *sharedInstance();
    ~WABTaskImportController() override;

    // The stores imported into; by default the tasks' and events' modules'.
    void setStores(WBRKTodoManager *tasks, WBRKEventManager *events);
    // The folder the desktop's calendars are looked up in (tests).
    void setHomePath(const QString &path);

    WABCalendarImportEngine *engine() const;
    QDialog *dialogPanel() const;
    QRadioButton *choiceButton(int row) const;
    QDialog *importICalPanel() const;
    WTKTableView *iCalCalendarTableView() const;
    // The calendar application's picture on the calendar sheet.
    QLabel *importICalImageView() const;
    static QImage calendarApplicationImage();
    QCheckBox *selectAllTasksButton() const;
    QCheckBox *selectAllEventsButton() const;
    QCheckBox *createCategoriesButton() const;
    QPushButton *importICalImportButton() const;
    QDialog *panelImporting() const;
    QLabel *panelTitle() const;
    QLabel *panelStatusTextField() const;
    QProgressBar *panelProgressIndicator() const;
    QFileDialog *openPanel() const;
    // The statuses the progress panel showed during the last import.
    QStringList statusHistory() const;

    // The rows of the calendar list, as last listed.
    QVariantList calendarRows() const;
    void setRowChecked(int row, const QString &key, bool on);

public slots:
    void import(QObject *sender = nullptr);
    void cancelImportDialogActivated(QObject *sender = nullptr);
    void validImportDialogActivated(QObject *sender = nullptr);
    void importICal();
    void importIcsVcs();
    void importCsv();
    void importTsv();
    void importICalImportActivated(QObject *sender = nullptr);
    void cancelICalImportActivated(QObject *sender = nullptr);
    void selectAllTasks(QObject *sender = nullptr);
    void selectAllEvents(QObject *sender = nullptr);
    void cancelImportActivated(QObject *sender = nullptr);

    // The desktop's calendars as rows (name, colour, path, check boxes off).
    QVariantList calendars();
    // Imports the given rows (those with a box on).
    void importCalendars(const QVariantList &rows);
    // The same, with a category made per calendar when createCategories.
    void importCalendars(const QVariantList &rows, bool createCategories);
    // The first-run assistant's import of the rows: the progress panel,
    // headed "Importing iCal selected datas", stands over window and keeps
    // it from input until the import has ended; a calendar without a name is
    // reported as "iCal".
    void importCalendars(const QVariantList &rows, bool createCategories, QWidget *window);
    void importEventsAndTasksWithFilenames(const QStringList &paths);
    void importEventsAndTasksWithNodes(const QVariantList &nodes);

private:
    WABTaskImportController();
    void importNodes(const QVariantList &nodes, bool createCategories);
    class Private;
    std::unique_ptr<Private> d;
};

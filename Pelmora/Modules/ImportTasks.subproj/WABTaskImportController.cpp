#include "WABTaskImportController.h"

#include "Pelmora/Controllers/WABCalendarChoiceView.h"

#include "WTKTableView.h"
#include "WABCalendarImportEngine.h"
#include "WABCalendarImportReport.h"
#include "WABCalendarSources.h"
#include "WABImportSupport.h"
#include "WABTaskCsvImportController.h"

#include "WABCalendarOpenPanel.h"
#include "WABCategory.h"
#include "WABCalendarFilterController.h"
#include "WABCategoryController.h"
#include "WABEncodingAndCharacterAndTypeOpenPanel.h"
#include "WABEncodingAndTypeOpenPanel.h"
#include "WBRKEventManager.h"
#include "WBRKMetadataWritersHold.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStore.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString &kImportEvents = WABCalendarChoiceView::importEventsKey;
const QString &kImportTasks = WABCalendarChoiceView::importTasksKey;

// The shortest time between two values the progress bar is given: 25 times
// a second, which a bar moving steadily needs to look smooth. Each value
// costs a synchronous paint of the bar (its rounded, antialiased chunk), and
// at a screen's 60 a large import spent a twentieth of its time painting it.
constexpr int barFrameMs = 40;

// "Importing %@ from \"%@\"..." filled by position: the kind word in the
// bare placeholder, the calendar's name in the quoted one. A name that holds
// "%@" itself (a file can be called so) is shown as it is.
QString importingStatus(const QString &kind, const QString &name)
{
    QString text = tasksString("Importing %@ from \"%@\"...");
    const QString placeholder = QStringLiteral("%@");
    const qsizetype quoted = text.indexOf(QLatin1Char('"') + placeholder + QLatin1Char('"'));
    qsizetype bare = text.indexOf(placeholder);
    if (quoted >= 0 && bare == quoted + 1)
        bare = text.indexOf(placeholder, quoted + 3);
    const qsizetype named = quoted >= 0 ? quoted + 1 : -1;
    const auto fill = [&](qsizetype at, const QString &value) {
        if (at >= 0)
            text.replace(at, placeholder.size(), value);
    };
    // The later placeholder first, so the earlier one's place still holds.
    if (named > bare) {
        fill(named, name);
        fill(bare, kind);
    } else {
        fill(bare, kind);
        fill(named, name);
    }
    return text;
}

} // namespace

class WABTaskImportController::Private : public WABCalendarImportObserver
{
public:
    WABTaskImportController *q = nullptr;
    QPointer<WBRKTodoManager> tasks;
    QPointer<WBRKEventManager> events;
    QString home = QDir::homePath();
    WABCalendarImportEngine engine;
    bool importingCalendarFolders = false;
    // The name a calendar without one is reported under (empty: its file's).
    QString unnamedCalendar;
    QStringList history;

    std::unique_ptr<QDialog> dialog;
    QButtonGroup *choices = nullptr;
    std::unique_ptr<QDialog> calendarSheet;
    WABCalendarChoiceView *choice = nullptr;
    QCheckBox *createCategories = nullptr;
    QPushButton *importButton = nullptr;
    std::unique_ptr<QDialog> progress;
    QLabel *calendarPicture = nullptr;
    QLabel *progressTitle = nullptr;
    QLabel *status = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *cancelButton = nullptr;
    QElapsedTimer barMoved;
    QPointer<QFileDialog> openPanel;

    void build();
    void updateImportButton();
    void setStatus(const QString &text);
    void save();
    WBRKTodoManager *todoManager() const;
    WBRKEventManager *eventManager() const;

    // The engine's observer.
    bool importerShouldNotifyProgressForEachFile(WABCalendarImportEngine *) override
    {
        return importingCalendarFolders;
    }
    void importerWillStartImportingNode(WABCalendarImportEngine *, const QVariantMap &node, int type, int index,
                                        int count) override
    {
        if (index == 0) {
            cancelButton->setEnabled(true);
            bar->setRange(0, count);
            bar->setValue(0);
            barMoved.start();
            const char *kind = type == 0 ? "Todos" : type == 1 ? "Events" : "data";
            QString name = node.value(QStringLiteral("name")).toString();
            if (name.isEmpty())
                name = unnamedCalendar;
            if (name.isEmpty())
                name = QFileInfo(node.value(QStringLiteral("path")).toString()).fileName();
            setStatus(importingStatus(tasksString(kind), name));
        } else if (index + 1 >= bar->maximum() || !barMoved.isValid() || barMoved.elapsed() >= barFrameMs) {
            // Each value the bar is given costs it a layout of its text and
            // a paint at once: it is told at most every barFrameMs, and the
            // last item's value exactly.
            bar->setValue(index);
            barMoved.start();
        }
    }
    void importerDidCancelImporting(WABCalendarImportEngine *) override
    {
        bar->setRange(0, 0);
        setStatus(tasksString("Cancelling Import..."));
    }
    void importerDidFinishImportingFile(WABCalendarImportEngine *, const QString &) override { save(); }
    void importerDidFinishImporting(WABCalendarImportEngine *, bool wasCanceled) override
    {
        save();
        progress->close();
        // Raised from the engine's callback: the alert does not wait.
        if (const auto report
            = WABCalendarImportReport::alertFor(engine.outcomes(), wasCanceled, eventsKept, tasksKept))
            platform::Alert::show(*report, WABImportSupport::mainWindow());
    }

    // How each store kept the run's records, for the report.
    WABCalendarImportReport::Keeping eventsKept;
    WABCalendarImportReport::Keeping tasksKept;
};

WBRKTodoManager *WABTaskImportController::Private::todoManager() const
{
    if (tasks)
        return tasks;
    QObject *manager = nullptr;
    WABServices::send(QStringLiteral("WABTaskLocalModel"), "todoManagerObject", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKTodoManager *>(manager);
}

WBRKEventManager *WABTaskImportController::Private::eventManager() const
{
    if (events)
        return events;
    QObject *manager = nullptr;
    if (!WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManagerObject",
                           Q_RETURN_ARG(QObject *, manager)))
        WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManager", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKEventManager *>(manager);
}

void WABTaskImportController::Private::setStatus(const QString &text)
{
    status->setText(text);
    history.append(text);
    status->repaint();
}

namespace {

// Saves a store and notes what it keeps of the run's first `files` files:
// a store standing in memory for one that could not be opened takes the
// save and keeps nothing.
template<class Manager>
bool saveNotingWhatIsKept(Manager &manager, qsizetype files, WABCalendarImportReport::Keeping &kept)
{
    platform::ObjectStoreError error;
    if (!manager.saveToArchive(&error)) {
        kept.problem = tasksString("the store answered \u201c%1\u201d.").arg(error.message);
        return false;
    }
    const platform::PersistentStore *store = manager.primaryStore();
    if (!manager.archivePath().isEmpty() && store && store->type() == platform::PersistentStore::Type::InMemory) {
        kept.problem = tasksString("their store could not be opened when Pelmora started, so nothing is kept in it.");
        return false;
    }
    kept.filesSaved = files;
    kept.problem.clear();
    return true;
}

} // namespace

void WABTaskImportController::Private::save()
{
    cancelButton->setEnabled(false);
    bar->setRange(0, 0);
    setStatus(tasksString("Saving database..."));
    // A store that does not take the import keeps it in memory for its next
    // save and tells the user; the sheet says so too.
    const qsizetype files = engine.outcomes().size();
    // The records inserted so far are noted before the saves, which make
    // them stored ones: once saved they let go of their values (read again
    // when next used), so that each calendar's records leave memory as the
    // import goes on. A record a failed save left unsaved keeps its values.
    QList<std::pair<platform::ManagedObjectContext *, QList<platform::ManagedObject *>>> inserted;
    WBRKTodoManager *taskStore = todoManager();
    WBRKEventManager *eventStore = eventManager();
    for (platform::ManagedObjectContext *context :
         {taskStore ? static_cast<platform::ManagedObjectContext *>(taskStore->managedObjectContext()) : nullptr,
          eventStore ? static_cast<platform::ManagedObjectContext *>(eventStore->managedObjectContext()) : nullptr})
        if (context)
            inserted.append({context, context->insertedObjects()});
    bool saved = true;
    if (taskStore)
        saved = saveNotingWhatIsKept(*taskStore, files, tasksKept) && saved;
    if (eventStore)
        saved = saveNotingWhatIsKept(*eventStore, files, eventsKept) && saved;
    for (const auto &[context, objects] : inserted)
        context->releaseSavedValues(objects);
    if (!saved)
        setStatus(tasksString("The imported items could not be saved yet."));
    cancelButton->setEnabled(true);
}

void WABTaskImportController::Private::build()
{
    // The choice sheet.
    dialog = std::make_unique<QDialog>();
    dialog->setObjectName(QStringLiteral("dialogPanel"));
    dialog->setWindowTitle(tasksString("Import Tasks and Events"));
    auto *layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel(tasksString("Import tasks and events from:"), dialog.get()));
    choices = new QButtonGroup(dialog.get());
    const char *titles[] = {"Calendar files (.ics, .vcs)", "The calendars of this computer",
                            "A tab-separated text file", "A comma-separated text file"};
    for (int row = 0; row < 4; ++row) {
        auto *button = new QRadioButton(tasksString(titles[row]), dialog.get());
        choices->addButton(button, row);
        layout->addWidget(button);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, q, [this] { q->validImportDialogActivated(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, q, [this] { q->cancelImportDialogActivated(); });

    // The calendar sheet.
    calendarSheet = std::make_unique<QDialog>();
    calendarSheet->setObjectName(QStringLiteral("importICalPanel"));
    calendarSheet->setWindowTitle(tasksString("Import Calendars"));
    calendarSheet->resize(460, 340);
    auto *sheetLayout = new QVBoxLayout(calendarSheet.get());
    // The calendar application's picture beside the instruction.
    auto *intro = new QHBoxLayout;
    calendarPicture = new QLabel(calendarSheet.get());
    calendarPicture->setObjectName(QStringLiteral("importICalImageView"));
    calendarPicture->setPixmap(QPixmap::fromImage(WABTaskImportController::calendarApplicationImage()));
    intro->addWidget(calendarPicture, 0, Qt::AlignTop);
    auto *instruction = new QLabel(tasksString("Choose the calendars and what to import from them:"),
                                   calendarSheet.get());
    instruction->setWordWrap(true);
    intro->addWidget(instruction, 1);
    sheetLayout->addLayout(intro);
    choice = new WABCalendarChoiceView(calendarSheet.get());
    sheetLayout->addWidget(choice, 1);
    createCategories = new QCheckBox(tasksString("Create a category per calendar"), calendarSheet.get());
    sheetLayout->addWidget(createCategories);
    auto *sheetButtons = new QDialogButtonBox(calendarSheet.get());
    sheetButtons->addButton(QDialogButtonBox::Cancel);
    importButton = sheetButtons->addButton(tasksString("Import"), QDialogButtonBox::AcceptRole);
    importButton->setDefault(true);
    sheetLayout->addWidget(sheetButtons);
    QObject::connect(sheetButtons, &QDialogButtonBox::accepted, q, [this] { q->importICalImportActivated(); });
    QObject::connect(sheetButtons, &QDialogButtonBox::rejected, q, [this] { q->cancelICalImportActivated(); });
    QObject::connect(choice, &WABCalendarChoiceView::marksChanged, q, [this] { updateImportButton(); });

    // The progress panel.
    progress = std::make_unique<QDialog>();
    progress->setObjectName(QStringLiteral("panelImporting"));
    progress->setWindowTitle(tasksString("Import"));
    progress->setMinimumWidth(380);
    auto *progressLayout = new QVBoxLayout(progress.get());
    progressTitle = new QLabel(progress.get());
    QFont bold = progressTitle->font();
    bold.setBold(true);
    progressTitle->setFont(bold);
    progressLayout->addWidget(progressTitle);
    status = new QLabel(progress.get());
    progressLayout->addWidget(status);
    bar = new QProgressBar(progress.get());
    progressLayout->addWidget(bar);
    cancelButton = new QPushButton(tasksString("Cancel"), progress.get());
    auto *cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    cancelRow->addWidget(cancelButton);
    progressLayout->addLayout(cancelRow);
    QObject::connect(cancelButton, &QPushButton::clicked, q, [this] { q->cancelImportActivated(); });

    engine.setObserver(this);
    engine.setShownPeriodProvider([](bool events) -> std::optional<std::pair<QDateTime, QDateTime>> {
        QObject *filter = nullptr;
        WABServices::send(events ? QStringLiteral("WABEventLocalController") : QStringLiteral("WABTaskLocalController"),
                          "filterController", Q_RETURN_ARG(QObject *, filter));
        auto *dates = qobject_cast<WABCalendarFilterController *>(filter);
        return dates ? dates->filteredDatesBounds() : std::nullopt;
    });
    engine.setCategoryMaker([](const QVariantMap &node) {
        WABCategoryController *categories = WABCategoryController::sharedInstance();
        if (!categories)
            return QString();
        WABCategory *category = categories->createCategoryWithName(
            node.value(QStringLiteral("name")).toString(), node.value(QStringLiteral("ThemeColor")).value<QColor>(),
            20);
        if (!category)
            return QString();
        // A category that could not be saved is still used: the import goes
        // on, the user told by the category store.
        platform::ObjectStoreError error;
        if (!categories->save(&error))
            platform::log(QStringLiteral("%1,%2 an error occured while saving context:%3\n%4")
                              .arg(QStringLiteral("WABTaskImportController"),
                                   QStringLiteral("importICalNodes:createCategories:delegate:"), error.message,
                                   error.description()));
        return category->uniqueId();
    });
}

void WABTaskImportController::Private::updateImportButton()
{
    importButton->setEnabled(choice->anyMarked());
}

WABTaskImportController *WABTaskImportController::sharedInstance()
{
    static WABTaskImportController *instance = new WABTaskImportController;
    return instance;
}

WABTaskImportController::WABTaskImportController()
    : d(std::make_unique<Private>())
{
    d->q = this;
    d->build();
}

WABTaskImportController::~WABTaskImportController() = default;

void WABTaskImportController::setStores(WBRKTodoManager *tasks, WBRKEventManager *events)
{
    d->tasks = tasks;
    d->events = events;
    d->engine.setTodoManager(tasks);
    d->engine.setEventManager(events);
}

void WABTaskImportController::setHomePath(const QString &path) { d->home = path; }
WABCalendarImportEngine *WABTaskImportController::engine() const { return &d->engine; }
QDialog *WABTaskImportController::dialogPanel() const { return d->dialog.get(); }
QRadioButton *WABTaskImportController::choiceButton(int row) const
{
    return qobject_cast<QRadioButton *>(d->choices->button(row));
}
QDialog *WABTaskImportController::importICalPanel() const { return d->calendarSheet.get(); }
WTKTableView *WABTaskImportController::iCalCalendarTableView() const { return d->choice->table(); }
QLabel *WABTaskImportController::importICalImageView() const { return d->calendarPicture; }

QImage WABTaskImportController::calendarApplicationImage()
{
    // The desktop's calendar application, as its icon theme draws it.
    const QIcon themed = QIcon::fromTheme(QStringLiteral("evolution-calendar"),
                                          QIcon::fromTheme(QStringLiteral("x-office-calendar")));
    if (!themed.isNull())
        return themed.pixmap(48, 48).toImage();
    // Without a theme: a calendar page with its red band and a day.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(4, 5, 40, 39);
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(page, 4, 4);
    QPainterPath band;
    band.addRoundedRect(page, 4, 4);
    painter.setClipPath(band);
    painter.fillRect(QRectF(page.left(), page.top(), page.width(), 11), QColor(205, 40, 40));
    painter.setClipping(false);
    QFont day = painter.font();
    day.setPixelSize(20);
    day.setBold(true);
    painter.setFont(day);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRectF(page.left(), page.top() + 11, page.width(), page.height() - 11), Qt::AlignCenter,
                     QStringLiteral("17"));
    return image;
}
QCheckBox *WABTaskImportController::selectAllTasksButton() const { return d->choice->selectAllTasksButton(); }
QCheckBox *WABTaskImportController::selectAllEventsButton() const { return d->choice->selectAllEventsButton(); }
QCheckBox *WABTaskImportController::createCategoriesButton() const { return d->createCategories; }
QPushButton *WABTaskImportController::importICalImportButton() const { return d->importButton; }
QDialog *WABTaskImportController::panelImporting() const { return d->progress.get(); }
QLabel *WABTaskImportController::panelTitle() const { return d->progressTitle; }
QLabel *WABTaskImportController::panelStatusTextField() const { return d->status; }
QProgressBar *WABTaskImportController::panelProgressIndicator() const { return d->bar; }
QFileDialog *WABTaskImportController::openPanel() const { return d->openPanel; }
QStringList WABTaskImportController::statusHistory() const { return d->history; }
QVariantList WABTaskImportController::calendarRows() const { return d->choice->rows(); }

void WABTaskImportController::setRowChecked(int row, const QString &key, bool on)
{
    d->choice->setRowChecked(row, key, on);
}

void WABTaskImportController::import(QObject *)
{
    choiceButton(0)->setChecked(true);
    WABImportSupport::beginSheet(d->dialog.get());
}

void WABTaskImportController::cancelImportDialogActivated(QObject *) { d->dialog->close(); }

void WABTaskImportController::validImportDialogActivated(QObject *)
{
    cancelImportDialogActivated();
    switch (d->choices->checkedId()) {
    case 1:
        importICal();
        break;
    case 2:
        importTsv();
        break;
    case 3:
        importCsv();
        break;
    default:
        importIcsVcs();
        break;
    }
}

QVariantList WABTaskImportController::calendars()
{
    return WABCalendarSources::calendarRows(d->home);
}

void WABTaskImportController::importICal()
{
    d->importingCalendarFolders = true;
    d->choice->setRows(calendars());
    d->updateImportButton();
    WABImportSupport::beginSheet(d->calendarSheet.get());
}

void WABTaskImportController::selectAllTasks(QObject *)
{
    d->choice->markAll(kImportTasks, d->choice->selectAllTasksButton()->isChecked());
}

void WABTaskImportController::selectAllEvents(QObject *)
{
    d->choice->markAll(kImportEvents, d->choice->selectAllEventsButton()->isChecked());
}

void WABTaskImportController::importICalImportActivated(QObject *)
{
    d->calendarSheet->close();
    d->progressTitle->setText(tasksString("Import items from iCal"));
    importEventsAndTasksWithNodes(d->choice->rows());
}

void WABTaskImportController::cancelICalImportActivated(QObject *) { d->calendarSheet->close(); }

void WABTaskImportController::cancelImportActivated(QObject *) { d->engine.cancelImport(); }

void WABTaskImportController::importCalendars(const QVariantList &rows)
{
    importCalendars(rows, d->createCategories->isChecked());
}

void WABTaskImportController::importCalendars(const QVariantList &rows, bool createCategories)
{
    d->importingCalendarFolders = true;
    d->progressTitle->setText(tasksString("Import items from iCal"));
    importNodes(rows, createCategories);
}

void WABTaskImportController::importCalendars(const QVariantList &rows, bool createCategories, QWidget *window)
{
    if (d->engine.isRunning())
        return;
    d->importingCalendarFolders = true;
    d->unnamedCalendar = QStringLiteral("iCal");
    d->progressTitle->setText(tasksString("Importing iCal selected datas"));
    d->progress->setWindowModality(Qt::ApplicationModal);
    if (window) {
        d->progress->adjustSize();
        d->progress->move(window->geometry().center() - d->progress->rect().center());
    }
    importNodes(rows, createCategories);
    d->progress->close();
    d->progress->setWindowModality(Qt::NonModal);
    d->unnamedCalendar.clear();
}

void WABTaskImportController::importEventsAndTasksWithNodes(const QVariantList &nodes)
{
    importNodes(nodes, d->createCategories->isChecked() && d->importingCalendarFolders);
}

void WABTaskImportController::importNodes(const QVariantList &nodes, bool createCategories)
{
    if (d->engine.isRunning())
        return;
    d->history.clear();
    d->eventsKept = d->tasksKept = {0, QString()};
    d->engine.setTodoManager(d->todoManager());
    d->engine.setEventManager(d->eventManager());
    d->bar->setRange(0, 0);
    d->setStatus(tasksString("Preparing importation..."));
    d->progress->show();
    d->progress->raise();
    // The metadata files of what the import saves are written once it is
    // done: after the views it refreshes (some of them on the next turn of
    // the event loop), rather than beside the import on the same cores.
    auto writersHeld = std::make_shared<WBRKMetadataWritersHold>();
    d->engine.importNodes(nodes, createCategories);
    QTimer::singleShot(0, this, [writersHeld = std::move(writersHeld)]() mutable { writersHeld.reset(); });
}

void WABTaskImportController::importEventsAndTasksWithFilenames(const QStringList &paths)
{
    if (d->engine.isRunning())
        return;
    d->importingCalendarFolders = false;
    d->progressTitle->setText(tasksString("Import calendar (ics,vcs) files"));
    // A window of its own in the middle of the screen, wherever an earlier
    // import (the first-run assistant's, over its window) left it.
    d->progress->adjustSize();
    if (const QScreen *screen = d->progress->screen())
        d->progress->move(screen->availableGeometry().center() - d->progress->rect().center());
    QVariantList nodes;
    for (const QString &path : paths)
        nodes.append(QVariantMap{{kImportEvents, true}, {kImportTasks, true}, {QStringLiteral("path"), path}});
    importEventsAndTasksWithNodes(nodes);
}

void WABTaskImportController::importIcsVcs()
{
    d->importingCalendarFolders = false;
    auto *panel = new WABCalendarOpenPanel(WABImportSupport::mainWindow());
    d->openPanel = panel;
    panel->setFileMode(QFileDialog::ExistingFiles);
    // The desktop folder when there is one; a panel given a folder that is
    // missing would show the program's working folder instead.
    const QString desktop = d->home + QStringLiteral("/Desktop");
    panel->setDirectory(QFileInfo(desktop).isDir() ? desktop : d->home);
    panel->setNameFilter(QStringLiteral("*.ics *.vcs *.ics.txt"));
    panel->createAccessoryView();
    if (WABCategoryController *categories = WABCategoryController::sharedInstance()) {
        const QList<WABCategory *> events = categories->categoriesContainingType(16);
        for (WABCategory *category : categories->categoriesContainingType(4, true)) {
            if (category == categories->noneCategory() || !events.contains(category))
                continue;
            panel->categoryPopUpButton()->addItem(QIcon(QPixmap::fromImage(category->image())), category->name(),
                                                  category->uniqueId());
        }
    }
    panel->setAttribute(Qt::WA_DeleteOnClose);
    connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
        if (result == QDialog::Accepted) {
            d->engine.setCategoryToAssign(panel->categoryObject().toString());
            const QStringList files = panel->selectedFiles();
            // A moment later, once the panel has closed.
            QTimer::singleShot(200, this, [this, files] { importEventsAndTasksWithFilenames(files); });
        }
        panel->cleanAccessoryView();
    });
    WABImportSupport::beginSheet(panel);
}

namespace {

template <class Panel>
void runTextPanel(Panel *panel, const QString &home, const QStringList &suffixes, std::function<QString()> separator)
{
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setDirectory(home);
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    panel->setNameFilter(patterns.join(QLatin1Char(' ')));
    panel->createAccessoryView();
    panel->typePopUpButton()->addItem(tasksString("Tasks"), QStringLiteral("task"));
    panel->typePopUpButton()->addItem(tasksString("Events"), QStringLiteral("event"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, separator = std::move(separator)](int result) {
        if (result == QDialog::Accepted) {
            QObject *target = panel->dataType().toString() == QLatin1String("task")
                ? static_cast<QObject *>(WABTaskCsvImportController::sharedInstance())
                : WABServices::find(QStringLiteral("WABEventCsvImportController"));
            const QVariant encoding = panel->encodingNumber() ? QVariant(*panel->encodingNumber()) : QVariant();
            WABServices::send(target, "setEncoding", Q_ARG(QVariant, encoding));
            WABServices::send(target, "setSeparatedCharacter", Q_ARG(QString, separator()));
            const QStringList files = panel->selectedFiles();
            QPointer<QObject> guard = target;
            QTimer::singleShot(200, [guard, files] {
                WABServices::send(guard.data(), "displayPanelWithFilenames", Q_ARG(QStringList, files));
            });
        }
        panel->cleanAccessoryView();
    });
    WABImportSupport::beginSheet(panel);
}

} // namespace

void WABTaskImportController::importCsv()
{
    d->importingCalendarFolders = false;
    auto *panel = new WABEncodingAndCharacterAndTypeOpenPanel(WABImportSupport::mainWindow());
    d->openPanel = panel;
    QPointer<WABEncodingAndCharacterAndTypeOpenPanel> guard = panel;
    runTextPanel(panel, d->home, {QStringLiteral("csv"), QStringLiteral("txt")},
                 [guard] { return guard ? guard->characterString() : QString(); });
}

void WABTaskImportController::importTsv()
{
    d->importingCalendarFolders = false;
    auto *panel = new WABEncodingAndTypeOpenPanel(WABImportSupport::mainWindow());
    d->openPanel = panel;
    runTextPanel(panel, d->home, {QStringLiteral("tsv"), QStringLiteral("txt"), QStringLiteral("tab")},
                 [] { return QStringLiteral("\t"); });
}

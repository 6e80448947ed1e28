#include "WABContactRecordsTab.h"

#include <QCoreApplication>
#include "WABContactRecordsTableView_p.h"

#include "WABAppearanceApplier.h"
#include "WABCalendarBrowser.h"
#include "WABCalendarDragFiles.h"
#include "WABCalendarExportController.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPanelController.h"
#include "WABFilterSegments.h"
#include "WABHBox.h"
#include "WABListAppearance.h"
#include "WTKPopUpButtonMetalExtensions.h"
#include "WABMetalBorderFilterView.h"
#include "WABMetalButton.h"
#include "WABRecordMenus.h"
#include "WABRelatedComView.h"
#include "WFKCalendar.h"
#include "WTKFilterSegmentedControl.h"

#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKContactLookup.h"
#include "WCKAddressBook.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"
#include "WCMKLinkDrop.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectID.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ArrayController.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrl>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTableView>

namespace {

QString storedPrimaryEmail(const QString &contactId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(contactId)) : nullptr;
    if (!person)
        return QString();
    const auto addresses = WCKMultiValue::fromVariant(person->valueForProperty(platform::kABEmailProperty));
    return addresses ? WCKMultiValue::primaryValue(*addresses).toString() : QString();
}

QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), WFKCalendar::defaultTimeZone());
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59), WFKCalendar::defaultTimeZone());
}

} // namespace

WABContactRecordsTab::WABContactRecordsTab(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_records(std::make_unique<WABArrayController>())
{
    m_fetch.setSingleShot(true);
    m_fetch.setInterval(0);
    connect(&m_fetch, &QTimer::timeout, this, &WABContactRecordsTab::load);
    m_records->setAvoidsEmptySelection(false);
    m_records->setSortDescriptors({platform::SortDescriptor(QStringLiteral("summary"), true,
                                                            platform::SortDescriptor::LocalizedCaseInsensitive)});
    connect(m_records.get(), &platform::ArrayController::selectionChanged, this, &WABContactRecordsTab::selectionChanged);
    connect(m_records.get(), &platform::ArrayController::arrangedObjectsChanged, this,
            &WABContactRecordsTab::selectionChanged);
}

WABContactRecordsTab::~WABContactRecordsTab()
{
    disconnect(m_saved);
    // An export keeps its last source until the next export.
    WABCalendarExportController *exporters[] = {&WABTaskExportController::sharedInstance(),
                                                 &WABEventExportController::sharedInstance()};
    for (WABCalendarExportController *exporter : exporters)
        if (m_exportSource && exporter->dataSource() == m_exportSource.get())
            exporter->setDataSource(nullptr);
    delete m_view.data();
}

QString WABContactRecordsTab::text(const char *key) const
{
    return platform::localizedString(key, m_kind.stringsTable);
}

QString WABContactRecordsTab::columnKeyAt(int column) const
{
    return m_kind.columnKeys.value(column);
}

QString WABContactRecordsTab::columnIdentifierAt(int column) const
{
    return m_kind.columnIds.value(column);
}

bool WABContactRecordsTab::validateMenuItem(const QAction *item, int selected) const
{
    // Export and the project menu stand without a selection.
    static const QStringList always{QStringLiteral("export:"), QStringLiteral("exportAll:"),
                                    QStringLiteral("addAsProjectResourceActivated:")};
    return selected > 0 || always.contains(item->objectName());
}

bool WABContactRecordsTab::columnMayHide(const QString &identifier) const
{
    Q_UNUSED(identifier)
    return true;
}

QWidget *WABContactRecordsTab::displayView()
{
    if (m_view)
        return m_view;
    auto *root = new WABRelatedComView;
    root->resize(400, 200);

    auto *bar = new WABMetalBorderFilterView(root);
    bar->resize(400, 20);
    m_filter = new WTKFilterSegmentedControl(bar);
    const qreal total = WABFilterSegments::fill(m_filter,
                                                {{m_kind.allLabel, "FILTER_ALL_WIDTH", 40},
                                                 {"This Month", "FILTER_THISMONTH_WIDTH", 80},
                                                 {"This Week", "FILTER_THISWEEK_WIDTH", 76},
                                                 {"Today", "FILTER_TODAY_WIDTH", 50}},
                                                [this](const char *key) { return text(key); });
    m_filter->setGeometry(5, 1, int(total) + 8, WTKFilterSegmentedControl::defaultHeight());
    const int stored = period();
    m_filter->setSelectedSegment(stored >= 1 && stored <= 3 ? stored : 0);
    connect(m_filter, &WTKSegmentedControlBase::activated, this,
            [this](qint64 segment) { filterSegmentedControlActivated(int(segment)); });

    auto *table = new WABContactRecordsTableView(this, root);
    table->setObjectName(QStringLiteral("contactRecordsTable"));
    table->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Records"));
    m_table = table;
    platform::ArrangedObjectsModel *rows = makeRows(m_records.get(), m_table);
    // What a drag of rows carries, in row order: nothing when it began in
    // a cell that keeps its clicks (the column of the last press).
    rows->setDragWriter([this, table](const QList<int> &indexes) -> std::unique_ptr<QMimeData> {
        if (const int pressed = table->pressedColumn(); pressed >= 0 && !columnStartsDrag(columnKeyAt(pressed)))
            return nullptr;
        const QList<QObject *> arranged = arrangedRecords();
        QList<QObject *> dragged;
        for (int row : indexes)
            if (row >= 0 && row < arranged.size())
                dragged << arranged.at(row);
        return dragData(dragged);
    });
    m_table->setModel(rows);
    rows->followSelection(m_table->selectionModel());
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    arrangeColumns(m_table->horizontalHeader());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid() || !rowTakesDoubleClick(arrangedRecords().value(index.row())))
            return;
        const qint64 action = platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.doubleActionKey);
        if (action == 0 || action == 2)
            editSelected();
        else if (action == 1)
            openSelected();
    });
    applySavedColumns();
    table->manageColumns();

    auto *buttons = new WABHBox(root);
    buttons->setDrawBackground(true);
    m_add = WABMetalButton::addMetalButton().release();
    m_add->setParent(buttons);
    m_add->setToolTip(text(m_kind.addToolTip));
    m_add->setEnabled(false);
    connect(m_add, &QAbstractButton::clicked, this, &WABContactRecordsTab::addRecord);
    if (platform::UserDefaults::standardUserDefaults().boolForKey(removeButtonKey)) {
        m_remove = WABMetalButton::removeMetalButton().release();
        m_remove->setParent(buttons);
        m_remove->setToolTip(text(m_kind.removeToolTip));
        m_remove->setEnabled(false);
        connect(m_remove, &QAbstractButton::clicked, this, &WABContactRecordsTab::removeSelected);
    }
    m_actions = WTKPopUpButtonMetalExtensions::actionsMetalButton().release();
    m_actions->setParent(buttons);
    m_actions->setToolTip(text(m_kind.actionsToolTip));
    QMenu *menu = m_actions->menu();
    fillActionsMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const int selected = int(selectedRecords().size());
        for (QAction *action : menu->actions())
            if (!action->text().isEmpty())
                action->setEnabled(validateMenuItem(action, selected));
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &position) {
        Q_EMIT menu->aboutToShow();
        menu->popup(m_table->viewport()->mapToGlobal(position));
    });
    m_count = new QLabel(buttons);
    m_count->setGeometry(0, 3, 80, 17);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setTextInteractionFlags(Qt::NoTextInteraction);

    m_view = root;
    root->layoutViews();
    // The list is built when first shown, after the stored appearance went
    // out at start: it takes the stored row colours and size itself.
    WABAppearanceApplier::applyStoredTo(this, QString::fromLatin1(metaObject()->className()),
                                        platform::UserDefaults::standardUserDefaults());
    return root;
}

int WABContactRecordsTab::period() const
{
    return int(platform::UserDefaults::standardUserDefaults().integerForKey(m_kind.periodKey));
}

void WABContactRecordsTab::filterSegmentedControlActivated(int segment)
{
    if (segment < 0 || segment > 3)
        return;
    platform::UserDefaults::standardUserDefaults().setInteger(segment, m_kind.periodKey);
    // The contact list's selection, not the contacts last shown: a tab
    // emptied when its contacts left a group shows the selection again.
    updateWithContacts(selectedContacts());
}

std::optional<WABContactRecordsTab::Bounds> WABContactRecordsTab::periodBounds(int period, const QDate &today)
{
    switch (period) {
    case 1: {
        const QDate first(today.year(), today.month(), 1);
        return Bounds{dayStart(first), dayEnd(first.addDays(first.daysInMonth() - 1))};
    }
    case 2: {
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return Bounds{dayStart(monday), dayEnd(monday.addDays(6))};
    }
    case 3:
        return Bounds{dayStart(today), dayEnd(today)};
    default:
        return std::nullopt;
    }
}

bool WABContactRecordsTab::saveNeedsRefetch(const platform::ContextNotification &notification)
{
    for (const QList<platform::ManagedObjectID> *ids :
         {&notification.insertedObjectIDs, &notification.updatedObjectIDs, &notification.deletedObjectIDs})
        for (const platform::ManagedObjectID &id : *ids)
            if (id.entityName() == QLatin1String("Attendee"))
                return true;
    return false;
}

QString WABContactRecordsTab::attendsCondition(const QString &sourceKey)
{
    return QStringLiteral("(ANY attendees.uniqueId IN %@ OR ANY %1.attendees.uniqueId IN %@)").arg(sourceKey);
}

void WABContactRecordsTab::updateWithContacts(const QStringList &contactIds)
{
    platform::ManagedObjectContext *context = m_context ? m_context() : nullptr;
    if (contactIds.isEmpty() || contactIds.size() > maximumContacts || !context) {
        m_contacts.clear();
        m_fetch.stop();
        m_records->setContent({});
    } else {
        m_contacts = contactIds;
        // A newer request replaces one not yet run.
        m_fetch.start();
        if (!m_saved)
            m_saved = connect(context, &platform::ManagedObjectContext::didSave, this, &WABContactRecordsTab::storeSaved);
    }
    if (m_remove)
        m_remove->setEnabled(false);
    // A new record needs a contact to attend it.
    if (m_add)
        m_add->setEnabled(!contactIds.isEmpty());
}

void WABContactRecordsTab::fetchNow()
{
    if (m_fetch.isActive()) {
        m_fetch.stop();
        load();
    }
}

void WABContactRecordsTab::load()
{
    if (m_contacts.isEmpty() || !m_fetchRecords) {
        m_records->setContent({});
        return;
    }
    QVariantList content;
    for (QObject *record : m_fetchRecords(m_contacts, periodBounds(period(), QDate::currentDate())))
        content << QVariant::fromValue<QObject *>(record);
    m_records->setContent(content);
}

void WABContactRecordsTab::storeSaved(const platform::ContextNotification &notification)
{
    if (m_contacts.isEmpty() || !saveNeedsRefetch(notification))
        return;
    if (!m_kind.saveLoadsAtOnce) {
        m_fetch.start();
        return;
    }
    // The fetch waiting for the event loop is replaced by this one.
    m_fetch.stop();
    load();
}

void WABContactRecordsTab::selectionChanged()
{
    const bool selected = !m_records->selectionIndexes().isEmpty();
    if (m_remove)
        m_remove->setEnabled(selected);
    if (m_count)
        m_count->setText(countLine(int(m_records->count())));
}

QString WABContactRecordsTab::countLine(int rows) const
{
    if (rows == 1)
        return text(m_kind.countOne);
    if (rows >= 2)
        return text(m_kind.countMany).replace(QLatin1String("%d"), QString::number(rows));
    return text(m_kind.countNone);
}

void WABContactRecordsTab::addButtonEnabled(bool enabled)
{
    displayView();
    m_add->setEnabled(enabled);
}

QList<QObject *> WABContactRecordsTab::arrangedRecords() const
{
    QList<QObject *> records;
    for (const QVariant &value : m_records->arrangedObjects())
        if (QObject *record = value.value<QObject *>())
            records << record;
    return records;
}

QList<QObject *> WABContactRecordsTab::selectedRecords() const
{
    QList<QObject *> records;
    for (const QVariant &value : m_records->selectedObjects())
        if (QObject *record = value.value<QObject *>())
            records << record;
    return records;
}

bool WABContactRecordsTab::columnStartsDrag(const QString &key) const
{
    Q_UNUSED(key)
    return true;
}

std::unique_ptr<QMimeData> WABContactRecordsTab::dragData(const QList<QObject *> &records) const
{
    Q_UNUSED(records)
    return nullptr;
}

bool WABContactRecordsTab::validateDrop(const QMimeData *data, const QObject *dragSource) const
{
    if (!data || m_contacts.isEmpty())
        return false;
    if (dragSource && (dragSource == m_table || (m_table && dragSource == m_table->viewport())))
        return false;
    WCMKLinkDrop::registerTypes();
    return data->hasFormat(platform::mimeTypeForPasteboardType(m_kind.uriType));
}

int WABContactRecordsTab::acceptDrop(const QMimeData *data)
{
    Q_UNUSED(data)
    return 0;
}

QList<WABContactRecordsTab::Column> WABContactRecordsTab::restoredColumns(const QStringList &available,
                                                                         const QVariant &savedIds,
                                                                         const QVariant &savedWidths)
{
    QList<Column> columns;
    if (!savedIds.isValid()) {
        for (const QString &id : available)
            columns << Column{id, -1};
        return columns;
    }
    const QVariantList ids = savedIds.toList();
    const QVariantList widths = savedWidths.toList();
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids.at(i).toString();
        if (!available.contains(id))
            continue;
        bool ok = false;
        const int width = i < widths.size() ? int(widths.at(i).toDouble(&ok)) : -1;
        columns << Column{id, ok && width > 0 ? width : -1};
    }
    return columns;
}

QStringList WABContactRecordsTab::visibleColumns() const
{
    QStringList shown;
    if (!m_table)
        return shown;
    const QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && logical < m_kind.columnIds.size())
            shown << m_kind.columnIds.at(logical);
    }
    return shown;
}

void WABContactRecordsTab::setColorForTableView(const QColor &color)
{
    if (m_table)
        WABApplyPlainListAlternateColor(m_table, color);
}

void WABContactRecordsTab::setRowSizeForTableView(const QString &sizeCode)
{
    if (m_table)
        WABApplyListRowSize(m_table, sizeCode);
}

void WABContactRecordsTab::applySavedColumns()
{
    const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QList<Column> columns = restoredColumns(m_kind.columnIds, defaults.objectForKey(m_kind.columnsKey),
                                                  defaults.objectForKey(m_kind.columnsSizeKey));
    QHeaderView *header = m_table->horizontalHeader();
    for (int logical = 0; logical < m_kind.columnIds.size(); ++logical)
        header->setSectionHidden(logical, true);
    for (int i = 0; i < columns.size(); ++i) {
        const int logical = int(m_kind.columnIds.indexOf(columns.at(i).identifier));
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), i);
        if (columns.at(i).width > 0)
            header->resizeSection(logical, columns.at(i).width);
    }
}

void WABContactRecordsTab::saveColumns()
{
    if (!m_table)
        return;
    QVariantList ids;
    QVariantList widths;
    const QHeaderView *header = m_table->horizontalHeader();
    for (const QString &id : visibleColumns()) {
        ids << id;
        widths << double(header->sectionSize(int(m_kind.columnIds.indexOf(id))));
    }
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(ids, m_kind.columnsKey);
    defaults.setObject(widths, m_kind.columnsSizeKey);
}

void WABContactRecordsTab::setStoreAccess(ContextAccess context, Fetch fetch)
{
    m_context = std::move(context);
    m_fetchRecords = std::move(fetch);
}

void WABContactRecordsTab::clearRecords()
{
    if (m_table && m_table->selectionModel())
        m_table->selectionModel()->clearSelection();
    m_records->setContent({});
}

void WABContactRecordsTab::refetch()
{
    updateWithContacts(selectedContacts());
    fetchNow();
}

void WABContactRecordsTab::stopObservingSaves()
{
    disconnect(m_saved);
    m_saved = {};
}

std::unique_ptr<QMimeData> WABContactRecordsTab::uriDragData(const QList<QObject *> &records) const
{
    WCMKLinkDrop::registerTypes();
    QStringList uris;
    for (QObject *record : records) {
        auto *element = qobject_cast<WBRKCalendarElement *>(record);
        if (element && element->kind() != WBRKCalendarElement::Kind::Generated)
            uris << element->objectID().URIRepresentation().toString();
    }
    if (uris.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(platform::mimeTypeForPasteboardType(m_kind.uriType),
                  QJsonDocument(QJsonArray::fromStringList(uris)).toJson(QJsonDocument::Compact));
    return data;
}

std::unique_ptr<QMimeData> WABContactRecordsTab::calendarDragData(const QList<QObject *> &records,
                                                                 bool oneFilePerRecord, const QString &one,
                                                                 const QString &all, const QString &uidType,
                                                                 const QByteArray &mark) const
{
    QList<WBRKCalendarElement *> elements;
    for (QObject *record : records)
        if (auto *element = qobject_cast<WBRKCalendarElement *>(record))
            elements << element;
    // A file that could not be written is left out of the drag without a
    // word: the drag still carries the other files and every URI.
    return WABCalendarDragFiles::dragData(elements, oneFilePerRecord, {one, all}, {m_kind.uriType, uidType, mark, m_kind.detachedDragUris})
        .data;
}

int WABContactRecordsTab::addShownContactsAsAttendees(
    const QMimeData *data, platform::ManagedObjectContext *context, platform::PersistentStore *store,
    const std::function<void(WBRKAttendee *, WBRKCalendarElement *)> &attach)
{
    if (!data || !context || m_contacts.isEmpty())
        return 0;
    WCMKLinkDrop::registerTypes();
    const QByteArray bytes = data->data(platform::mimeTypeForPasteboardType(m_kind.uriType));
    // A pasteboard list is a JSON array of strings, within a size limit.
    if (bytes.isEmpty() || bytes.size() > 4 * 1024 * 1024)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return 0;
    const QSet<QString> shown(m_contacts.begin(), m_contacts.end());
    int changed = 0;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            continue;
        const platform::ManagedObjectID id =
            context->persistentStoreCoordinator()->managedObjectIDForURIRepresentation(QUrl(value.toString()));
        auto *element = qobject_cast<WBRKCalendarElement *>(id.isNull() ? nullptr : context->existingObjectWithID(id));
        if (!element)
            continue;
        if (element->isRecurrence())
            continue;
        const QList<WBRKAttendee *> attendees = element->attendees();
        if (std::any_of(attendees.begin(), attendees.end(),
                        [&shown](const WBRKAttendee *attendee) { return shown.contains(attendee->uniqueId()); })) {
            QApplication::beep();
            continue;
        }
        for (const QString &contact : m_contacts) {
            auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
            if (!attendee)
                continue;
            context->assignObjectToPersistentStore(attendee, store);
            attendee->setUniqueId(contact);
            const QString email = contactEmail(contact);
            if (email.isEmpty())
                attendee->setInvalidEmail(true);
            else
                attendee->setEmail(email);
            attach(attendee, element);
        }
        ++changed;
    }
    return changed;
}

void WABContactRecordsTab::arrangeColumns(QHeaderView *header)
{
    // Only the last column shown follows the tab's width: it takes what the
    // others leave, so a column the user widened keeps its width.
    header->setStretchLastSection(true);
}

void WABContactRecordsTab::arrangeColumnsOf(QHeaderView *header, const QList<WABTableColumns::Column> &columns) const
{
    header->setMinimumSectionSize(20);
    for (int logical = 0; logical < columns.size(); ++logical) {
        const WABTableColumns::Column &column = columns.at(logical);
        header->resizeSection(logical, WABTableColumns::initialWidth(column, header->sectionSizeHint(logical)));
        if (column.minWidth == column.maxWidth)
            header->setSectionResizeMode(logical, QHeaderView::Fixed);
    }
    header->setStretchLastSection(true);
}

// --- The commands both kinds share -----------------------------------------------------

namespace {

// The tab as the export's data source.
class TabExportSource : public WABExportDataSource
{
public:
    explicit TabExportSource(const WABContactRecordsTab *tab, std::function<QObject *()> store)
        : m_tab(tab)
        , m_store(std::move(store))
    {
    }
    std::optional<QVariantList> selectedObjects() const override { return values(m_tab->selectedRecords()); }
    std::optional<QVariantList> arrangedObjects() const override { return values(m_tab->arrangedRecords()); }
    QObject *calendarStore() const override { return m_store(); }

private:
    static QVariantList values(const QList<QObject *> &records)
    {
        QVariantList list;
        for (QObject *record : records)
            list << QVariant::fromValue(record);
        return list;
    }
    const WABContactRecordsTab *m_tab;
    std::function<QObject *()> m_store;
};

} // namespace

void WABContactRecordsTab::fillActionsMenu(QMenu *menu)
{
    const auto add = [this, menu](const char *selector, const char *title, void (WABContactRecordsTab::*command)()) {
        QAction *item = menu->addAction(text(title));
        item->setObjectName(QString::fromLatin1(selector));
        connect(item, &QAction::triggered, this, command);
    };
    add("edit:", "Edit", &WABContactRecordsTab::editSelected);
    add("openInSeparateWindow:", "Open in Separate Window", &WABContactRecordsTab::openSelected);
    addKindActions(menu);
    add("delete:", "Delete", &WABContactRecordsTab::removeSelected);
    m_categoryMenu = menu->addMenu(text("Category"));
    m_categoryMenu->menuAction()->setObjectName(m_kind.labelSelector);
    m_projectMenu = menu->addMenu(text("Add to Project"));
    m_projectMenu->menuAction()->setObjectName(QStringLiteral("addAsProjectResourceActivated:"));
    menu->addSeparator();
    add("print:", "Print...", &WABContactRecordsTab::print);
    add("export:", "Export...", &WABContactRecordsTab::exportSelected);
    add("exportAll:", "Export All...", &WABContactRecordsTab::exportAll);

    const WABRecordMenus::Text menuText = [this](const char *key) { return text(key); };
    connect(m_categoryMenu, &QMenu::aboutToShow, this, [this, menuText] {
        WABRecordMenus::fillCategoryMenu(m_categoryMenu, m_kind.categoryType, menuText, this,
                                         [this](const QString &id) { markSelectedWithCategory(id); });
        const QSet<QString> checked = checkedCategoryIds();
        for (QAction *item : m_categoryMenu->actions()) {
            if (item->data().typeId() != QMetaType::QString)
                continue;
            item->setCheckable(true);
            item->setChecked(checked.contains(item->data().toString()));
        }
    });
    connect(m_projectMenu, &QMenu::aboutToShow, this, [this, menuText] {
        // Tasks and events of a contact are filed under any project of the store.
        WABRecordMenus::fillProjectMenu(m_projectMenu, menuText, this, WABRecordMenus::Boxes::All,
                                        [this](WABProjectStep *step) { addSelectedAsProjectResource(step); });
    });
}

QStringList WABContactRecordsTab::selectedContacts() const
{
    if (m_selectedContacts)
        return m_selectedContacts();
    QObject *list = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookController"));
    QStringList ids;
    if (!list
        || !QMetaObject::invokeMethod(list, "selectedContactUniqueIds", Qt::DirectConnection,
                                      Q_RETURN_ARG(QStringList, ids)))
        return m_contacts;
    return ids;
}

QString WABContactRecordsTab::contactEmail(const QString &contactId) const
{
    return m_contactEmail ? m_contactEmail(contactId) : storedPrimaryEmail(contactId);
}

QVariantList WABContactRecordsTab::attendeeValues(const QStringList &contactIds) const
{
    QVariantList values;
    for (const QString &contact : contactIds) {
        if (contact.isEmpty())
            continue;
        const std::optional<WBRKContactCard> card = WBRKContactLookup::contactForUniqueId(contact);
        values << QVariantMap{{kWBRKUIDProperty, contact},
                              {kWBRKAttendeeCNProperty, card ? card->displayName : QString()},
                              {kWBRKAttendeeEmailProperty, contactEmail(contact)},
                              {kWBRKRoleProperty, int(WBRKRoleRequired)},
                              {kWBRKPartStatusProperty, int(WBRKPartStatusNeedsAction)}};
    }
    return values;
}

void WABContactRecordsTab::addRecord()
{
    addRecordWithContacts(selectedContacts());
}

QList<WBRKCalendarElement *> WABContactRecordsTab::selectedElements() const
{
    QList<WBRKCalendarElement *> elements;
    for (QObject *record : selectedRecords())
        if (auto *element = qobject_cast<WBRKCalendarElement *>(record))
            elements << element;
    return elements;
}

QSet<QString> WABContactRecordsTab::checkedCategoryIds() const
{
    const QList<WBRKCalendarElement *> selected = selectedElements();
    // An occurrence answers its source's categories.
    return selected.size() == 1 ? selected.first()->categoryIds() : QSet<QString>();
}

void WABContactRecordsTab::markSelectedWithCategory(const QString &categoryId)
{
    const QList<WBRKCalendarElement *> selected = selectedElements();
    if (categoryId.isEmpty() || selected.isEmpty())
        return;
    // An occurrence files its source.
    for (WBRKCalendarElement *element : selected)
        element->setPrimaryCategoryId(categoryId);
    saveStore();
    if (WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance())
        panel->reloadWithSelectedObjectsFromResponder(m_table);
}

void WABContactRecordsTab::addSelectedAsProjectResource(WABProjectStep *step)
{
    WABProjectStepMenu::addResources(step, selectedElements(), m_table ? m_table->window() : nullptr);
}

void WABContactRecordsTab::print()
{
    QVariantList records;
    for (QObject *record : selectedRecords())
        records << QVariant::fromValue(record);
    if (WABCalendarBrowser *list = moduleList())
        list->printRecords(records, m_kind.printsWithTemplates);
}

bool WABContactRecordsTab::validateMenuCommand(const QByteArray &selector) const
{
    // Export stands without a selection, as in the tab's actions menu.
    if (selector == "exportAll:" || selector == "export:")
        return moduleList() != nullptr;
    if (selector == "print:")
        return moduleList() != nullptr && !selectedRecords().isEmpty();
    if (selector == "delete:" || selector == m_kind.labelSelector.toLatin1())
        return !selectedRecords().isEmpty();
    return false;
}

bool WABContactRecordsTab::answersMenuCommand(const QByteArray &selector) const
{
    // The table has a slot for the Categories items of every kind it lists.
    return !selector.endsWith("WithLabelActivated:") || selector == m_kind.labelSelector.toLatin1();
}

void WABContactRecordsTab::validateLabelItem(QAction *item) const
{
    if (platform::ResponderChain::selectorOfAction(item) != m_kind.labelSelector.toLatin1())
        return;
    item->setCheckable(true);
    item->setChecked(checkedCategoryIds().contains(WABCategoryController::categoryIdOfItem(item)));
}

void WABContactRecordsTab::markSelectedWithCategoryOfItem(const QObject *item)
{
    markSelectedWithCategory(WABCategoryController::categoryIdOfItem(item));
    // The labelled rows may have moved (the order can follow the category):
    // the first selected one is brought into sight.
    const QList<qsizetype> selected = m_records->selectionIndexes();
    if (!m_table || selected.isEmpty())
        return;
    const QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical)) {
            m_table->scrollTo(m_table->model()->index(int(selected.first()), logical));
            return;
        }
}

void WABContactRecordsTab::exportSelected()
{
    exportRecords(WABCalendarExportController::SelectedRecords);
}

void WABContactRecordsTab::exportAll()
{
    exportRecords(WABCalendarExportController::AllRecords);
}

void WABContactRecordsTab::exportRecords(int exportType)
{
    WABCalendarBrowser *list = moduleList();
    if (!list)
        return;
    if (!m_exportSource)
        m_exportSource = std::make_unique<TabExportSource>(this, [this] { return calendarStore(); });
    list->exportRecords(m_exportSource.get(), exportType, m_table ? m_table->window() : nullptr);
}

void WABContactRecordsTab::quickEdit()
{
    QApplication::beep();
}

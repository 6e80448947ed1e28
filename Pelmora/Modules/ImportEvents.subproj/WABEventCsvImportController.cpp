#include "WABEventCsvImportController.h"

#include "WABImportSupport.h"

#include "WABEventDetailsViewController.h"
#include "WABMetalOnOffButton.h"
#include "WCLKDetailsView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarModel.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKStrings.h"

#include "WFKCalendar.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/Alert.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace WABEventCsvMapping;

namespace {

QString eventsString(const char *key)
{
    return WABImportSupport::localized(key, "EventsStrings");
}

QString propertyTitle(const PropertyItem &item)
{
    if (item.isSeparator)
        return {};
    if (item.key.isEmpty())
        return eventsString("Do not import");
    // The calendar data's own title of the property key ("Start Date").
    return WBRKLocalizedString(item.key);
}

} // namespace

// The event the preview shows lives in a store of its own in memory, never
// saved: the inspector shows exactly what the line would import.
class WABEventCsvImportController::PreviewStore
{
public:
    PreviewStore()
        : coordinator(std::make_shared<platform::PersistentStoreCoordinator>(WBRKCalendarModel::model()))
    {
        store = coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory);
        context = std::make_unique<WBRKManagedObjectContext>(coordinator);
        context->setPrimaryStore(store);
        context->setInMemoryStore(store);
    }

    WBRKEvent *freshEvent()
    {
        context->reset();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        if (event)
            context->assignObjectToPersistentStore(event, store);
        return event;
    }

    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    platform::PersistentStore *store = nullptr;
    std::unique_ptr<WBRKManagedObjectContext> context;
};

WABEventCsvImportController *WABEventCsvImportController::sharedInstance()
{
    static WABEventCsvImportController *instance = new WABEventCsvImportController;
    return instance;
}

WABEventCsvImportController::WABEventCsvImportController()
    : m_preview(std::make_unique<WABEventDetailsViewController>())
    , m_previewStore(std::make_unique<PreviewStore>())
{
    auto *previewBox = new QWidget;
    previewBox->setObjectName(QStringLiteral("previewDetailsView"));
    auto *layout = new QVBoxLayout(previewBox);
    layout->setContentsMargins(0, 0, 0, 0);
    // A preview only: no quick edit, no invitation banners, no status choice.
    m_preview->editButton()->hide();
    m_preview->detailsView()->disableDialogViews();
    layout->addWidget(m_preview->view(), 1);
    m_notice = new QLabel(previewBox);
    m_notice->setObjectName(QStringLiteral("previewNotice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #b00020;"));
    layout->addWidget(m_notice);

    buildSheet(eventsString("Import Events"),
               {eventsString("Data"), eventsString("Property"), eventsString("Format")}, previewBox, "EventsStrings");
    // The fields read in the pop-ups' size, as all three cells of a row.
    setDataInPopUpFont(true);

    m_useAMPMButton = new QCheckBox(eventsString("Use AM/PM"), panel());
    m_useAMPMButton->setObjectName(QStringLiteral("useAMPMButton"));
    m_headerButton = new QCheckBox(eventsString("First line is a header"), panel());
    m_headerButton->setObjectName(QStringLiteral("headerButton"));
    lineBar()->insertWidget(1, m_useAMPMButton);
    lineBar()->insertWidget(2, m_headerButton);
    connect(m_useAMPMButton, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(m_headerButton, &QCheckBox::toggled, this, [this] { refresh(); });
}

WABEventCsvImportController::~WABEventCsvImportController() = default;

void WABEventCsvImportController::setEventManager(WBRKEventManager *manager) { m_manager = manager; }

WBRKEventManager *WABEventCsvImportController::eventManager() const
{
    if (m_manager)
        return m_manager;
    QObject *manager = nullptr;
    WABServices::send(QStringLiteral("WABEventLocalModel"), "eventManager", Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<WBRKEventManager *>(manager);
}

bool WABEventCsvImportController::useAMPM() const { return m_useAMPMButton->isChecked(); }
void WABEventCsvImportController::setUseAMPM(bool on) { m_useAMPMButton->setChecked(on); }
bool WABEventCsvImportController::firstLineIsHeader() const { return m_headerButton->isChecked(); }
void WABEventCsvImportController::setFirstLineIsHeader(bool on) { m_headerButton->setChecked(on); }

void WABEventCsvImportController::fileWasRead()
{
    m_columns = initialColumns(countOfRows());
}

void WABEventCsvImportController::fillRow(int column)
{
    QStringList properties;
    for (const PropertyItem &item : WABEventCsvMapping::propertyMenu())
        properties << propertyTitle(item);
    QStringList formats;
    for (const FormatItem &item : formatMenu())
        formats << (item.isSeparator ? QString() : eventsString(item.title.toUtf8().constData()));
    const WABEventCsvMapping::Column &shown = m_columns.at(column);
    fillPopUps(column, properties, shown.property, formats, shown.format, propertyAt(shown.property).isDate,
               [this](int c, int item) { chooseProperty(c, item); }, [this](int c, int item) { chooseFormat(c, item); });
}

void WABEventCsvImportController::chooseProperty(int column, int position)
{
    if (column < 0 || column >= m_columns.size() || position < 0
        || position >= WABEventCsvMapping::propertyMenu().size() || propertyAt(position).isSeparator)
        return;
    m_columns[column] = withProperty(m_columns.at(column), position);
    refresh();
}

void WABEventCsvImportController::chooseFormat(int column, int position)
{
    if (column < 0 || column >= m_columns.size() || position < 0 || position >= formatMenu().size()
        || formatMenu().at(position).isSeparator)
        return;
    m_columns[column].format = position;
    refresh();
}

LineEvent WABEventCsvImportController::eventAtIndex(int line) const
{
    if (line < 0 || line >= rows().size())
        return {};
    return eventForLine(rows().at(line), m_columns, useAMPM());
}

bool WABEventCsvImportController::willImportLine(int line) const
{
    if (line < 0 || line >= rows().size() || isExcluded(line) || (line == 0 && firstLineIsHeader()))
        return false;
    return eventAtIndex(line).unreadableDateColumns.isEmpty();
}

QString WABEventCsvImportController::previewNotice() const { return m_notice->text(); }

const QStringList &WABEventCsvImportController::hiddenPreviewRows()
{
    // The event inspector has one zone row: the end zone's chooser.
    static const QStringList keys{kWBRKDTStampProperty, kWBRKOrganizerProperty, kWBRKAttendeesProperty,
                                  kWBRKAlarmsProperty,  QStringLiteral("dtendTimezone"), kWBRKCategoryProperty};
    return keys;
}

void WABEventCsvImportController::updatePreview()
{
    const int line = indexRow();
    const LineEvent event = eventAtIndex(line);
    QStringList notes;
    if (line == 0 && firstLineIsHeader())
        notes << eventsString("This line is the header: it is not imported.");
    for (int column : event.unreadableDateColumns)
        notes << eventsString("The date \"%1\" does not match its format: this line is not imported.")
                     .arg(rows().value(line).value(column));
    m_notice->setText(notes.join(QLatin1Char('\n')));
    m_notice->setVisible(!notes.isEmpty());

    m_preview->selectionChanged({});
    WBRKEvent *preview = m_previewStore->freshEvent();
    if (!preview)
        return;
    applyToEvent(preview, event, QDateTime::currentDateTime());
    m_preview->selectionChanged({preview});
    // Rows no column fills (the stamp, people, alarms, zones and
    // categories) are hidden at each binding: the inspector shows them again
    // for every event it is given.
    for (const QString &key : hiddenPreviewRows()) {
        if (auto *row = qobject_cast<WTKRowView *>(m_preview->detailsView()->rowForKey(key)))
            row->setMustBeHidden(true);
    }
    m_preview->detailsView()->detailsView()->adjustSubviews();
    m_preview->editButton()->hide();
    if (WTKDetailsPopUpButton *status = m_preview->statusPopUp())
        status->setEnabled(false);
}

WABEventCsvImportController::ImportResult WABEventCsvImportController::importEvents(const QDateTime &now)
{
    ImportResult result;
    WBRKEventManager *manager = eventManager();
    if (!manager) {
        platform::log(QStringLiteral("WABEventCsvImportController,validate: there is no event store"));
        cancel();
        return result;
    }
    WBRKManagedObjectContext *context = manager->managedObjectContext();
    QList<WBRKEvent *> added;
    // One day for the whole file: dates without a year read the same on
    // every line, and the clock is not asked again for each of them.
    const QDate today = QDate::currentDate();
    // The default zone too, as the file's dates are read in it.
    const QTimeZone zone = WFKCalendar::defaultTimeZone();
    const bool twelveHour = useAMPM();
    for (int line = 0; line < rows().size(); ++line) {
        if (isExcluded(line) || (line == 0 && firstLineIsHeader()))
            continue;
        const LineEvent event = eventForLine(rows().at(line), m_columns, twelveHour, today, zone);
        if (!event.unreadableDateColumns.isEmpty()) {
            ++result.unreadableLines;
            continue;
        }
        auto *record = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        if (!record)
            continue;
        context->assignObjectToPersistentStore(record, manager->primaryStore());
        applyToEvent(record, event, now, zone);
        added.append(record);
    }
    // The failure is told below, with what it means for the import.
    platform::ObjectStoreError failure;
    result.saved = manager->saveToArchive(&failure);
    if (result.saved) {
        result.events = added;
    } else {
        // Nothing half-imported: the events of a failed save leave the
        // context, so no later save writes them.
        for (WBRKEvent *record : std::as_const(added))
            context->deleteObject(record);
    }
    cancel();

    if (!result.saved || result.unreadableLines > 0) {
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        QStringList lines;
        if (!result.saved) {
            request.messageText = eventsString("The events could not be imported");
            lines << eventsString("The event store could not be saved: no event of the file was added.");
        } else {
            request.messageText = eventsString("Some lines were not imported");
        }
        if (result.unreadableLines > 0)
            lines << eventsString("%1 line(s) were left out because a date did not match its format.")
                         .arg(result.unreadableLines);
        request.informativeText = lines.join(QLatin1Char('\n'));
        request.buttons = {eventsString("OK")};
        platform::Alert::show(request, nullptr, {});
    }
    return result;
}

void WABEventCsvImportController::validate() { importEvents(); }

QString WABEventCsvImportController::readFailureMessage() const
{
    return eventsString("Pelmora cannot read data from \"%@\". Please check your file or choose another file.");
}

QString WABEventCsvImportController::noFieldMessage() const
{
    return eventsString(
        "Pelmora cannot read data from \"%@\". Please check your file or choose another file to read.");
}

QString WABEventCsvImportController::readFailureAlternateTitle() const
{
    // The events' own title of the button, dots as they stand.
    return eventsString("Choose Another......");
}

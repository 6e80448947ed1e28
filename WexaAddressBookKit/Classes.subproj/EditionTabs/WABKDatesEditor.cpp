#include "WABKDatesEditor.h"

#include "WABKEditionTabLogic.h"
#include "WABKStrings.h"
#include "WTKCalendarController.h"
#include "WTKTableView.h"

#include "WFKCalendar.h"
#include "WFKDateAdditions.h"
#include "WFKDateFormatter.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/PasteboardTypes.h"

#include <QDateTime>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

using namespace platform;

namespace {

QDate asDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return value.toDateTime().date();
}

} // namespace

WABKListEditorFamily WABKDatesEditor::family()
{
    WABKListEditorFamily f;
    f.property = kABOtherDatesProperty;
    // No change notification and no pasteboard: the dates are the tab's own.
    f.columnPrefix = QStringLiteral("DATE");
    f.popupLabels = {kABAnniversaryLabel};
    f.titleOrder = {kABAnniversaryLabel};
    // A typed label is the user's own, even the anniversary's title.
    f.typedTitlesNameBuiltInLabels = false;
    f.untickClearsStoredPrimary = true;
    // A label chosen is stored as the contact had it (another built-in
    // label than the anniversary keeps its own form, not its title).
    f.choiceStoresOfferedLabel = true;
    // While the label pop-up is open the remove button is off; a choice
    // turns it on again.
    f.removeWaitsForTheEdit = true;
    // A date is picked in the calendar: its cell is never typed in, and a
    // double click on a row does nothing.
    f.valuesAreTyped = false;
    f.addToolTip = WABKLocalized(QStringLiteral("Add a date"));
    f.removeToolTip = WABKLocalized(QStringLiteral("Remove a date"));
    return f;
}

WABKDatesEditor::WABKDatesEditor(QObject *parent)
    : WABKLabelledListEditor(family(), parent)
{
    setFilterLabel(QString());
    filterLabelTextFieldIsHidden(true);
    // A new label shows at once: the rows never pulse.
    setPulseTableView(false);
    // A drag of a vCard over the dates is taken, and changes nothing.
    tableView()->viewport()->setAcceptDrops(true);
    // The calendar sits beside the table and works on the selected row.
    QWidget *list = view();
    auto *layout = qobject_cast<QVBoxLayout *>(list->layout());
    m_calendar = new WTKCalendarController(false);
    m_calendar->setupDisplay();
    // The first weekday as the user stored it; the date again so it shows.
    m_calendar->setWeekStartsOn(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_FirstDay")));
    m_calendar->setCalendarDate(m_calendar->calendarDate());
    m_calendar->setDrawShadow(true);
    m_calendar->disableCalendarView();
    if (layout) {
        // Table and buttons stay in a column of their own.
        auto *row = new QHBoxLayout;
        auto *column = new QVBoxLayout;
        while (layout->count() > 0)
            column->addItem(layout->takeAt(0));
        row->addLayout(column, 1);
        row->addWidget(m_calendar->calendarView(), 0, Qt::AlignTop);
        layout->addLayout(row);
    }
    m_calendar->calendarView()->setFixedSize(m_calendar->calendarView()->size());
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABKDatesEditor::showSelectedDate);
    // A day picked in the calendar (or a month or year arrow) is the selected
    // row's new date; showing a row's date is no change.
    NotificationCenter::defaultCenter().addObserver(
        &m_calendarObserver, QStringLiteral("WTKCalendarDateChanged"), m_calendar, [this](const Notification &) {
            if (!m_showingDate)
                pickDate(m_calendar->calendarDate().toTimeZone(WFKCalendar::defaultTimeZone()).date());
        });
}

WABKDatesEditor::~WABKDatesEditor()
{
    NotificationCenter::defaultCenter().removeObserver(&m_calendarObserver);
}

int WABKDatesEditor::selectedRow() const
{
    const QModelIndexList rows = tableView()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : (rows.isEmpty() ? -1 : rows.last().row());
}

QDate WABKDatesEditor::dateAtRow(int row) const
{
    const int index = valueIndexOfRow(row);
    return index < 0 ? QDate() : asDate(workingValues()->valueAtIndex(index));
}

void WABKDatesEditor::showSelectedDate()
{
    const int row = selectedRow();
    if (row < 0) {
        m_calendar->disableCalendarView();
        return;
    }
    m_calendar->enableCalendarView();
    const QDate date = dateAtRow(row);
    if (date.isValid()) {
        m_showingDate = true;
        m_calendar->setCalendarDate(WFKDateAdditions::gregorian().dateFromComponents(date.year(), date.month(), date.day(), 12));
        m_showingDate = false;
    }
}

void WABKDatesEditor::pickDate(const QDate &date)
{
    const int row = selectedRow();
    if (row < 0 || !date.isValid() || date == dateAtRow(row))
        return;
    replaceValueAtRow(row, QDateTime(date, QTime(12, 0)));
    markEdited();
    reload();
    tableView()->selectRow(row);
}

void WABKDatesEditor::add()
{
    // A new date is not made primary: a list without a primary date keeps
    // none (the multi-value would take its first value as the primary).
    const bool hadPrimary = !workingValues()->primaryIdentifier().isEmpty();
    WABKLabelledListEditor::add();
    if (!hadPrimary) {
        clearStoredPrimary();
        refilter();
        reload();
    }
    // No cell is typed in: the new date is selected, so it can be removed.
    removeButton()->setEnabled(!tableView()->selectionModel()->selectedRows().isEmpty());
}

bool WABKDatesEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (tableView() && watched == tableView()->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        const QString vCard = platform::mimeTypeForPasteboardType(QStringLiteral("Apple VCard pasteboard type"));
        if (data
            && ((!vCard.isEmpty() && data->hasFormat(vCard)) || data->hasFormat(QStringLiteral("text/vcard"))
                || data->hasFormat(QStringLiteral("text/x-vcard")))) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        }
        else
            drop->ignore();
        return true;
    }
    return WABKLabelledListEditor::eventFilter(watched, event);
}

QVariant WABKDatesEditor::newValue() const
{
    return QDateTime(QDate::currentDate(), QTime(12, 0));
}

QString WABKDatesEditor::textOfValue(const QVariant &value) const
{
    // The shared long date without time, the day taken at noon in the
    // zone the formatter shows.
    const QDate date = asDate(value);
    if (!date.isValid())
        return QString();
    return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
        QDateTime(date, QTime(12, 0), WFKCalendar::defaultTimeZone()));
}

std::optional<QVariant> WABKDatesEditor::valueForText(const QString &) const
{
    return std::nullopt; // dates are picked, never typed
}

void WABKDatesEditor::editValueAtRow(int)
{
    // The calendar edits the date.
}

QString WABKDatesEditor::newRowLabel() const
{
    return kABAnniversaryLabel;
}

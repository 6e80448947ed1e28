#include "WABKDatesSetRowView.h"
#include "WTKDetailsPopUpButton.h"

#include "WABKRowArtwork.h"
#include "WABKStrings.h"

#include "WFKDateFormatter.h"
#include "WTKARNumericTextFields.h"
#include "WTKLabelDateRowView.h"

#include "WCKRecord.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace platform;

using WABKDetails::Action;

namespace {

QDate dateOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    return value.toDateTime().date();
}

} // namespace

// ---- entry row

QLineEdit *WABKRolloverLabelDateRowView::Fields::dayTextField() const { return day; }
QLineEdit *WABKRolloverLabelDateRowView::Fields::monthTextField() const { return month; }
QLineEdit *WABKRolloverLabelDateRowView::Fields::yearTextField() const { return year; }

void WABKRolloverLabelDateRowView::Fields::setDayTextFieldMaxValue(qint64 maxValue)
{
    if (day)
        day->setTextFieldMaxValue(maxValue);
}

WABKRolloverLabelDateRowView::WABKRolloverLabelDateRowView(const QRect &frame, QWidget *parent)
    : WABKRolloverLabelDateRowView(frame, false, parent)
{
}

WABKRolloverLabelDateRowView::WABKRolloverLabelDateRowView(const QRect &frame, bool withCheckButton, QWidget *parent)
    : WABKRolloverLabelEditableRowView(frame, parent)
{
    // A date row's own tips; its group may word them for its kind.
    setAddButtonToolTip(WABKLocalized(QStringLiteral("New Date")));
    setRemoveButtonToolTip(WABKLocalized(QStringLiteral("Remove Date")));
    if (withCheckButton) {
        m_checkBox = new QCheckBox(this);
        m_checkBox->hide();
        connect(m_checkBox, &QCheckBox::toggled, this, [this] {
            showDateFields();
            layoutControls();
        });
    }
    const auto makeField = [this](const QString &example, qint64 min, qint64 max, qint64 digits) {
        auto *field = new WTKARUnitTextField(QRect(0, 0, 18, 14), this);
        field->setTextFieldMinValue(min);
        field->setTextFieldMaxValue(max);
        field->setTextFieldDigits(digits);
        field->setEditable(true);
        field->setExampleString(example);
        field->setFieldFont(WABKRowArtwork::detailsFont());
        field->hide();
        return field;
    };
    // The day admits 31 until the transformers set the month's length.
    m_fields.day = makeField(QStringLiteral("12"), 1, 31, 2);
    m_fields.month = makeField(QStringLiteral("01"), 1, 12, 2);
    m_fields.year = makeField(QStringLiteral("2001"), 1, 9999, 4);
    m_fields.day->setObjectName(QStringLiteral("day"));
    m_fields.month->setObjectName(QStringLiteral("month"));
    m_fields.year->setObjectName(QStringLiteral("year"));
    for (QLabel *&separator : m_separators) {
        separator = new QLabel(QStringLiteral("/"), this);
        separator->setFont(WABKRowArtwork::detailsFont());
        separator->hide();
    }
    for (WTKDateUnitTransformer *transformer :
         std::initializer_list<WTKDateUnitTransformer *>{&m_dayTransformer, &m_monthTransformer, &m_yearTransformer})
        transformer->setReferenceRowView(&m_fields);
    connect(m_fields.day, &QLineEdit::editingFinished, this, [this] { fieldEdited(m_fields.day, m_dayTransformer); });
    connect(m_fields.month, &QLineEdit::editingFinished, this,
            [this] { fieldEdited(m_fields.month, m_monthTransformer); });
    connect(m_fields.year, &QLineEdit::editingFinished, this,
            [this] { fieldEdited(m_fields.year, m_yearTransformer); });
    QWidget *previous = m_checkBox;
    for (WTKARUnitTextField *field : dateFieldsInOrder()) {
        if (previous)
            QWidget::setTabOrder(previous, field);
        previous = field;
    }
}

WABKRolloverLabelDateRowView::~WABKRolloverLabelDateRowView() = default;

QList<WTKARUnitTextField *> WABKRolloverLabelDateRowView::dateFieldsInOrder() const
{
    static const WTKDateFieldOrder order
        = wtkDateFieldOrder(WFKDateFormatter::noTimeAndShortDateFormatter()->dateFormat());
    switch (order) {
    case WTKDateFieldOrder::YearMonthDay:
        return {m_fields.year, m_fields.month, m_fields.day};
    case WTKDateFieldOrder::MonthDayYear:
        return {m_fields.month, m_fields.day, m_fields.year};
    case WTKDateFieldOrder::DayMonthYear:
        break;
    }
    return {m_fields.day, m_fields.month, m_fields.year};
}

void WABKRolloverLabelDateRowView::setDate(const QDate &date)
{
    m_date = date.isValid() ? QDateTime(date, QTime(12, 0)) : QDateTime();
    showDate();
}

QDate WABKRolloverLabelDateRowView::date() const
{
    return m_date.date();
}

void WABKRolloverLabelDateRowView::showDate()
{
    const QList<std::pair<WTKARUnitTextField *, const WTKDateUnitTransformer *>> fields{
        {m_fields.day, &m_dayTransformer}, {m_fields.month, &m_monthTransformer}, {m_fields.year, &m_yearTransformer}};
    for (const auto &[field, transformer] : fields) {
        const QSignalBlocker block(field);
        field->setObjectValue(m_date.isValid() ? transformer->transformedValue(m_date) : QVariant(QString()));
    }
}

void WABKRolloverLabelDateRowView::fieldEdited(WTKARUnitTextField *field, const WTKDateUnitTransformer &transformer)
{
    if (!isEdited())
        return;
    // The transformer rebuilds the date from this field's text and the
    // other two fields.
    const QDateTime rebuilt = transformer.reverseTransformedValue(field->text()).toDateTime();
    if (!rebuilt.isValid() || rebuilt.date() == m_date.date()) {
        showDate();
        return;
    }
    m_date = QDateTime(rebuilt.date(), QTime(12, 0));
    showDate();
    if (delegate())
        delegate()->updateValue(m_date, this);
}

QList<QWidget *> WABKRolloverLabelDateRowView::keyViewOrder() const
{
    // The label pop-up, the date fields in screen order, then the buttons.
    QList<QWidget *> order{leftEditControl()};
    if (m_checkBox)
        order << m_checkBox;
    for (WTKARUnitTextField *field : dateFieldsInOrder())
        order << field;
    return order << radioButton() << addButton() << removeButton();
}

void WABKRolloverLabelDateRowView::showDateFields()
{
    const bool shown = isEdited() && (!m_checkBox || m_checkBox->isChecked());
    for (WTKARUnitTextField *field : dateFieldsInOrder())
        field->setVisible(shown);
    for (QLabel *separator : m_separators)
        separator->setVisible(shown);
}

void WABKRolloverLabelDateRowView::setEdited(bool flag)
{
    WABKRolloverLabelEditableRowView::setEdited(flag);
    if (m_checkBox)
        m_checkBox->setVisible(flag);
    showDateFields();
    if (flag)
        chainKeyViews(nullptr);
    // A row without date reads "no date" again once editing ends.
    if (!flag && !m_date.isValid())
        setValueText(QString());
    addButton()->setVisible(flag && tag() == 0);
}

QWidget *WABKRolloverLabelDateRowView::newRowFocusControl() const
{
    return m_fields.day;
}

void WABKRolloverLabelDateRowView::showPrimary(bool primary)
{
    WABKRolloverLabelEditableRowView::showPrimary(primary);
    // The primary date's day, month and year are bold too.
    const QFont font = primary ? WABKRowArtwork::boldDetailsFont(12) : WABKRowArtwork::detailsFont();
    for (WTKARUnitTextField *field : {m_fields.day, m_fields.month, m_fields.year})
        if (field)
            field->setFieldFont(font);
}

void WABKRolloverLabelDateRowView::layoutControls()
{
    WABKRolloverLabelEditableRowView::layoutControls();
    if (!m_fields.day)
        return;
    // The check button, then day and month 18 points wide, the year 32,
    // each followed by a separator.
    int x = 95;
    if (m_checkBox) {
        m_checkBox->setGeometry(x, 3, 16, 16);
        x += 18;
    }
    const QList<WTKARUnitTextField *> fields = dateFieldsInOrder();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int w = fields.at(i) == m_fields.year ? 34 : 20;
        fields.at(i)->setGeometry(x, 3, w, 16);
        x += w;
        if (i < 2) {
            m_separators[i]->setGeometry(x, 3, 6, 16);
            x += 6;
        }
    }
}

// ---- group

namespace {

WABKSetRowKind datesKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("dates");
    kind.property = kABOtherDatesProperty;
    kind.actionDefault = QStringLiteral("DateActionIndex");
    kind.defaultLabels = {kABAnniversaryLabel};
    kind.newLabel = kABAnniversaryLabel;
    kind.placeholder = QStringLiteral("no date");
    kind.addTip = QStringLiteral("Add Date");
    kind.removeTip = QStringLiteral("Remove Date");
    kind.primaryTip = QStringLiteral("Set As Primary Date");
    return kind;
}

} // namespace

WABKDatesSetRowView::WABKDatesSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(datesKind(), frame, parent)
{
}

QString WABKDatesSetRowView::longDateText(const QVariant &value)
{
    // The shared long style without time, as the card's other dates are
    // written; at noon so no zone moves the day.
    const QDate date = dateOf(value);
    return date.isValid() ? WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(QDateTime(date, QTime(12, 0)))
                          : QString();
}

WABKRolloverLabelEditableRowView *WABKDatesSetRowView::makeEntryRow()
{
    return new WABKRolloverLabelDateRowView(QRect(0, 0, qMax(width(), 200), 20));
}

void WABKDatesSetRowView::fillEntryRow(WABKRolloverLabelEditableRowView *row, int index)
{
    WABKSetRowView::fillEntryRow(row, index);
    if (auto *dateRow = qobject_cast<WABKRolloverLabelDateRowView *>(row))
        dateRow->setDate(dateOf(observedMultiValue().valueAtIndex(index)));
}

QString WABKDatesSetRowView::displayText(const QVariant &value) const
{
    return longDateText(value);
}

QString WABKDatesSetRowView::plainText(int index) const
{
    return longDateText(observedMultiValue().valueAtIndex(index));
}

QVariant WABKDatesSetRowView::newValue() const
{
    return QDateTime::currentDateTime();
}

bool WABKDatesSetRowView::checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    Q_UNUSED(row);
    return dateOf(value).isValid();
}

void WABKDatesSetRowView::updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    WABKSetRowView::updateValue(value, row);
    if (auto *dateRow = qobject_cast<WABKRolloverLabelDateRowView *>(row))
        dateRow->setDate(dateOf(value));
}

QList<QPair<QString, Action>> WABKDatesSetRowView::menuItems() const
{
    return {{QStringLiteral("Remember as Task"), Action::RememberAsTask},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QString(), Action::None},
            {QStringLiteral("Copy Date into Clipboard"), Action::Copy}};
}

Action WABKDatesSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::dateAction(index);
}

void WABKDatesSetRowView::runAction(Action action, int index)
{
    if (action != Action::RememberAsTask) {
        WABKSetRowView::runAction(action, index);
        return;
    }
    if (index < 0 || index >= observedMultiValue().count())
        return;
    const platform::ABMultiValue mv = observedMultiValue();
    const QVariantMap info{
        {QStringLiteral("Person"), WCKRecordToVariant(boundPerson())},
        {QStringLiteral("Date"), mv.valueAtIndex(index)},
        {QStringLiteral("Label"), mv.labelAtIndex(index)},
        {QStringLiteral("MultiValue"), mv.toVariant()},
        {QStringLiteral("Frame"), QRectF(geometry())},
    };
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(dateActionNotification), this,
                                                                   {}, info);
}


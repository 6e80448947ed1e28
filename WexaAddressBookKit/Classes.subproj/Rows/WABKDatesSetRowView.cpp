#include "WABKDatesSetRowView.h"

#include "WABKRowArtwork.h"

#include "WCKRecord.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>
#include <QLocale>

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

WABKRolloverLabelDateRowView::WABKRolloverLabelDateRowView(const QRect &frame, QWidget *parent)
    : WABKRolloverLabelEditableRowView(frame, parent)
{
    m_dateEdit = new QDateEdit(this);
    m_dateEdit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_dateEdit->setFont(WABKRowArtwork::detailsFont());
    m_dateEdit->hide();
    connect(m_dateEdit, &QDateEdit::editingFinished, this, [this] {
        if (delegate() && isEdited())
            delegate()->updateValue(QDateTime(m_dateEdit->date(), QTime(12, 0)), this);
    });
}

void WABKRolloverLabelDateRowView::setDate(const QDate &date)
{
    m_hasDate = date.isValid();
    if (m_hasDate)
        m_dateEdit->setDate(date);
}

QDate WABKRolloverLabelDateRowView::date() const
{
    return m_hasDate ? m_dateEdit->date() : QDate();
}

QWidget *WABKRolloverLabelDateRowView::firstEditControl() const
{
    return leftEditControl();
}

void WABKRolloverLabelDateRowView::setEdited(bool flag)
{
    m_dateEdit->setVisible(flag);
    WABKRolloverLabelEditableRowView::setEdited(flag);
    // A row without date reads "no date" again once editing ends.
    if (!flag && !m_hasDate)
        setValueText(QString());
    addButton()->setVisible(flag && tag() == 0);
}

void WABKRolloverLabelDateRowView::layoutControls()
{
    WABKRolloverLabelEditableRowView::layoutControls();
    if (m_dateEdit)
        m_dateEdit->setGeometry(95, 1, 110, 20);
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
    const QDate date = dateOf(value);
    return date.isValid() ? QLocale().toString(date, QLocale::LongFormat) : QString();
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


#include "WTKDateRowBinding.h"
#include "WTKDateRowBinding_p.h"

#include "DateCheckerTransformer.h"
#include "WFKCalendar.h"
#include "WTKARNumericTextFields.h"
#include "WTKDateUnitTransformers.h"
#include "WTKLabelDateRowView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/Binder.h"

#include <utility>


namespace {

QList<std::pair<QWidget *, const char *>> unitFields(WTKLabelDateRowView *row)
{
    QList<std::pair<QWidget *, const char *>> fields{{row->dayField(), "DayValueTransformer"},
                                                     {row->monthField(), "MonthValueTransformer"},
                                                     {row->yearField(), "YearValueTransformer"}};
    if (auto *timed = qobject_cast<WTKLabelDateTimeRowView *>(row)) {
        fields.append({timed->hourField(), "HourValueTransformer"});
        fields.append({timed->minuteField(), "MinuteValueTransformer"});
        fields.append({timed->ampmField(), "AMPMValueTransformer"});
    }
    return fields;
}

void removeDurationKeeper(WTKLabelDateRowView *row)
{
    delete row->findChild<WTKDurationKeeper *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void WTKBindDateRow(WTKLabelDateRowView *row, QObject *object, const QString &keyPath,
                    const std::optional<QTimeZone> &zone, bool withCheckBox, bool readOnly,
                    WTKDateRowValues values)
{
    if (!row)
        return;
    const QVariant bound = QVariant::fromValue(object);
    for (const auto &[field, transformerName] : unitFields(row)) {
        if (!field)
            continue;
        platform::Binder::Options options;
        options.transformerName = QString::fromLatin1(transformerName);
        options.readOnly = readOnly;
        platform::Binder *binder = platform::Binder::bind(field, "objectValue", bound, keyPath, options);
        if (auto unit = std::dynamic_pointer_cast<WTKDateUnitTransformer>(binder->transformer())) {
            unit->setReferenceRowView(row);
            unit->setGmtNoonDays(values == WTKDateRowValues::GmtNoonDays);
            if (zone)
                unit->setCalendar(WFKCalendar(*zone));
            binder->refresh();
        }
    }
    if (withCheckBox && row->checkBoxButton()) {
        platform::Binder::Options options;
        options.transformerName = QStringLiteral("DateCheckerTransformer");
        options.readOnly = readOnly;
        platform::Binder *binder = platform::Binder::bind(row->checkBoxButton(), "checked", bound, keyPath, options);
        if (auto checker = std::dynamic_pointer_cast<DateCheckerTransformer>(binder->transformer())) {
            checker->setReferenceRowView(row);
            binder->refresh();
        }
    }
}

void WTKUnbindDateRow(WTKLabelDateRowView *row)
{
    if (!row)
        return;
    for (const auto &[field, transformerName] : unitFields(row)) {
        Q_UNUSED(transformerName);
        if (field)
            platform::Binder::unbind(field, "objectValue");
    }
    if (row->checkBoxButton())
        platform::Binder::unbind(row->checkBoxButton(), "checked");
    removeDurationKeeper(row);
}

void WTKKeepDurationWhenStartMoves(WTKLabelDateRowView *startRow, QObject *object, const QString &startKey,
                                   const QString &endKey)
{
    if (!startRow || !object)
        return;
    removeDurationKeeper(startRow);
    auto *keeper = new WTKDurationKeeper(startRow, object, startKey, endKey);
    for (const auto &[field, transformerName] : unitFields(startRow)) {
        Q_UNUSED(transformerName);
        if (platform::Binder *binder = field ? platform::Binder::binding(field, "objectValue") : nullptr)
            QObject::connect(binder, &platform::Binder::committed, keeper, &WTKDurationKeeper::startWritten);
    }
}

// ----- WTKDurationKeeper

WTKDurationKeeper::WTKDurationKeeper(QObject *parent, QObject *object, QString startKey, QString endKey)
    : QObject(parent)
    , m_object(object)
    , m_startKey(std::move(startKey))
    , m_endKey(std::move(endKey))
{
    m_start = value(m_startKey);
    // Managed objects and the editors' working copies announce each key.
    if (object->metaObject()->indexOfSignal("valueChanged(QString)") >= 0)
        connect(object, SIGNAL(valueChanged(QString)), this, SLOT(keyChanged(QString)));
}

QDateTime WTKDurationKeeper::value(const QString &key) const
{
    return m_object ? platform::valueForKey(QVariant::fromValue(m_object.data()), key).toDateTime() : QDateTime();
}

void WTKDurationKeeper::keyChanged(const QString &key)
{
    if (key != m_startKey)
        return;
    const QDateTime start = value(m_startKey);
    m_shift = m_start.isValid() && start.isValid() ? m_start.msecsTo(start) : 0;
    m_start = start;
}

void WTKDurationKeeper::startWritten()
{
    const qint64 shift = std::exchange(m_shift, 0);
    const QDateTime end = value(m_endKey);
    if (shift == 0 || !end.isValid() || !m_object)
        return;
    QVariant object = QVariant::fromValue(m_object.data());
    platform::setValueForKey(object, end.addMSecs(shift), m_endKey);
}

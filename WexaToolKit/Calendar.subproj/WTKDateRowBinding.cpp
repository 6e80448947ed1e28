#include "WTKDateRowBinding.h"

#include "DateCheckerTransformer.h"
#include "WFKCalendar.h"
#include "WTKARNumericTextFields.h"
#include "WTKDateUnitTransformers.h"
#include "WTKLabelDateRowView.h"

#include "platform/ui/Binder.h"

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

} // namespace

void WTKBindDateRow(WTKLabelDateRowView *row, QObject *object, const QString &keyPath,
                    const std::optional<QTimeZone> &zone, bool withCheckBox, bool readOnly)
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
}

#include "WBRKValueTransformers.h"

#include "WBRKIcalTimeAdditions.h"

#include "WBRKCalendarLabels.h"
#include "WBRKChoiceList.h"
#include "WBRKPriorityScale.h"
#include "WBRKRecurrenceDescription.h"
#include "WBRKStrings.h"
#include "WFKDateFormatter.h"

#include "platform/foundation/KeyValueCoding.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

namespace {

QMutex registryLock;

QHash<QString, WBRKValueTransformers::Transformer> &registry()
{
    static QHash<QString, WBRKValueTransformers::Transformer> transformers;
    return transformers;
}

std::function<QString(const QString &)> &contactDisplayNameLookup()
{
    static std::function<QString(const QString &)> lookup;
    return lookup;
}

std::function<QDateTime()> &warningClock()
{
    static std::function<QDateTime()> now;
    return now;
}

// A stored value that is a real value (not none and not an empty string).
bool isSet(const QVariant &value)
{
    return value.isValid() && !value.isNull()
        && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QVariant recurrence(const QVariant &value)
{
    const QString rule = value.typeId() == QMetaType::QString ? value.toString() : QString();
    return WBRKRecurrenceDescription::prettyPrintDisplayRecurrenceRule(
        WBRKRecurrenceDescription::recurrenceRuleFromString(rule));
}

QVariant type(const QVariant &value)
{
    return WBRKLocalizedType(value.toString());
}

QVariant typeOther(const QVariant &value)
{
    return WBRKLocalizedTypeGlobal(value.toString());
}

QVariant codeLabel(const QVariant &value)
{
    return WBRKLocalizedPropertyOrLabel(value.toInt());
}

QVariant role(const QVariant &value)
{
    return WBRKLocalizedPropertyOrLabel(isSet(value) ? value.toInt() : 20044);
}

QVariant priority(const QVariant &value)
{
    const int stars = isSet(value) ? value.toInt() : 0;
    return WBRKPriorityScale::number2priority(WBRKPriorityScale::stars2number(stars));
}

QVariant alarmMode(const QVariant &value)
{
    return WBRKLocalizedAlarmMode(value.toInt());
}

QVariant alarmTrigger(const QVariant &value)
{
    if (!isSet(value))
        return WBRKLocalizedString(QStringLiteral("no date"));
    if (value.typeId() == QMetaType::QString)
        return WBRKRecurrenceDescription::prettyPrintAlarmTriggerDuration(value.toString());
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        return WBRKLocalizedString(QStringLiteral("no date"));
    return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date)
        + WBRKLocalizedString(QStringLiteral(" at "))
        + WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(date);
}

QVariant organizer(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // The organizer record itself, or a map of its fields.
    const auto field = [&value](const char *key) {
        return platform::valueForKey(value, QString::fromLatin1(key)).toString();
    };
    const QString uniqueId = field("uniqueId");
    if (!uniqueId.isEmpty()) {
        const auto &lookup = contactDisplayNameLookup();
        const QString name = lookup ? lookup(uniqueId) : QString();
        return name.isNull() ? QVariant() : QVariant(name);
    }
    const QString email = field("email");
    if (!email.isEmpty()) {
        const QString cn = field("cn");
        return cn.isEmpty() ? email : email + QLatin1Char(' ') + QLatin1Char('"') + cn + QLatin1Char('"');
    }
    return WBRKLocalizedString(QStringLiteral("Unknown person"));
}

QVariant isRecurrence(const QVariant &value)
{
    return WBRKLocalizedString(value.toBool() ? QStringLiteral("Occurence of") : QStringLiteral("recurrence"));
}

QVariant warningDate(const QVariant &value)
{
    const QDateTime date = value.toDateTime();
    std::function<QDateTime()> clock;
    {
        QMutexLocker locker(&registryLock);
        clock = warningClock();
    }
    return !date.isValid() || date >= (clock ? clock() : QDateTime::currentDateTime());
}

QVariant warningStatus(const QVariant &value)
{
    const int code = value.toInt();
    return code == 10031 || code == 10033;
}

// The reverse of a pop-up menu transformer: the chosen entry's `key`; a
// display text is matched against the entries of the menu's list.
WBRKValueTransformers::Function entryValue(const QString &key, const QString &displayKey,
                                           QList<WBRKChoiceList::Kind> kinds)
{
    return [=](const QVariant &value) -> QVariant {
        if (value.typeId() == QMetaType::QVariantMap)
            return value.toMap().value(key);
        if (value.typeId() != QMetaType::QString)
            return {};
        for (WBRKChoiceList::Kind kind : kinds) {
            for (const QVariant &entry : WBRKChoiceList::defaultEntries(kind)) {
                const QVariantMap fields = entry.toMap();
                if (fields.value(displayKey).toString() == value.toString())
                    return fields.value(key);
            }
        }
        return {};
    };
}

} // namespace

void WBRKValueTransformers::registerAll()
{
    using Kind = WBRKChoiceList::Kind;
    const QString value = QStringLiteral("value");
    const QString displayValue = QStringLiteral("displayValue");
    const struct {
        const char *name;
        Transformer transformer;
    } all[] = {
        {"WBRKRecurrenceValueTransformer", {recurrence, {}}},
        {"WBRKTypeValueTransformer", {type, {}}},
        {"WBRKTypeEditableValueTransformer",
         {type, entryValue(QStringLiteral("label"), QStringLiteral("displayLabel"), {Kind::Type})}},
        {"WBRKTypeOtherValueTransformer", {typeOther, {}}},
        {"WBRKStatusValueTransformer", {codeLabel, entryValue(value, displayValue, {Kind::TaskStatus, Kind::EventStatus})}},
        {"WBRKPartStatusValueTransformer",
         {codeLabel, entryValue(value, displayValue, {Kind::TaskPartStatus})}},
        {"WBRKRoleValueTransformer", {role, {}}},
        {"WBRKPriorityValueTransformer", {priority, {}}},
        {"WBRKTypeAlarmValueTransformer", {alarmMode, {}}},
        {"WBRKAlarmValueTransformer", {alarmTrigger, {}}},
        {"WBRKOrganizerValueTransformer", {organizer, {}}},
        {"WBRKIsRecurrenceValueTransformer", {isRecurrence, {}}},
        {"WBRKWarningDateValueTransformer", {warningDate, {}}},
        {"WBRKWarningStatusValueTransformer", {warningStatus, {}}},
    };
    for (const auto &entry : all) {
        const QString name = QString::fromLatin1(entry.name);
        if (!transformer(name))
            registerTransformer(name, entry.transformer);
    }
}

void WBRKValueTransformers::registerTransformer(const QString &name, Transformer transformer)
{
    QMutexLocker locker(&registryLock);
    registry().insert(name, std::move(transformer));
}

std::optional<WBRKValueTransformers::Transformer> WBRKValueTransformers::transformer(const QString &name)
{
    QMutexLocker locker(&registryLock);
    const auto found = registry().constFind(name);
    if (found == registry().constEnd())
        return std::nullopt;
    return *found;
}

QStringList WBRKValueTransformers::names()
{
    QMutexLocker locker(&registryLock);
    QStringList result = registry().keys();
    result.sort();
    return result;
}

QVariant WBRKValueTransformers::transformedValue(const QString &name, const QVariant &value)
{
    const std::optional<Transformer> found = transformer(name);
    return found && found->forward ? found->forward(value) : QVariant();
}

QVariant WBRKValueTransformers::reverseTransformedValue(const QString &name, const QVariant &value)
{
    const std::optional<Transformer> found = transformer(name);
    return found && found->reverse ? found->reverse(value) : QVariant();
}

bool WBRKValueTransformers::allowsReverseTransformation(const QString &name)
{
    const std::optional<Transformer> found = transformer(name);
    return found && found->reverse;
}

void WBRKValueTransformers::setContactDisplayNameLookup(std::function<QString(const QString &)> lookup)
{
    QMutexLocker locker(&registryLock);
    contactDisplayNameLookup() = std::move(lookup);
}

void WBRKValueTransformers::setClock(std::function<QDateTime()> clock)
{
    QMutexLocker locker(&registryLock);
    warningClock() = std::move(clock);
}

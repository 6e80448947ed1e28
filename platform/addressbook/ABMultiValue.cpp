#include "platform/addressbook/ABMultiValue.h"

#include "platform/addressbook/ABGlobals.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace platform {

struct ABMultiValue::Data : QSharedData
{
    QStringList identifiers;
    QStringList labels;
    QVariantList values;
    QString primary;
    int type = 0;
};

namespace {

const int registered = [] {
    qRegisterMetaType<ABMultiValue>();
    qRegisterMetaType<ABMutableMultiValue>();
    QMetaType::registerConverter<ABMutableMultiValue, ABMultiValue>(
        [](const ABMutableMultiValue &m) { return ABMultiValue(m); });
    return 0;
}();

} // namespace

ABMultiValue::ABMultiValue() : d(new Data) { (void)registered; }
ABMultiValue::ABMultiValue(const ABMultiValue &) = default;
ABMultiValue &ABMultiValue::operator=(const ABMultiValue &) = default;
ABMultiValue::~ABMultiValue() = default;

int ABMultiValue::typeOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return kABStringProperty;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return kABIntegerProperty;
    case QMetaType::Double:
    case QMetaType::Float:
        return kABRealProperty;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return kABDateProperty;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return kABArrayProperty;
    case QMetaType::QVariantMap:
        return kABDictionaryProperty;
    case QMetaType::QByteArray:
        return kABDataProperty;
    default:
        return 0;
    }
}

std::optional<ABMultiValue> ABMultiValue::fromParts(const QStringList &identifiers, const QStringList &labels,
                                                    const QVariantList &values, const QString &primaryIdentifier,
                                                    int propertyType)
{
    if (identifiers.size() != labels.size() || identifiers.size() != values.size())
        return std::nullopt;
    // Identifiers are set and unique. A list holds a few values (addresses,
    // numbers): looking back over it costs less than a hash set, which every
    // stored record read would otherwise make once per list.
    constexpr qsizetype kLongList = 16;
    if (identifiers.size() > kLongList) {
        QSet<QString> seen;
        seen.reserve(identifiers.size());
        for (const QString &id : identifiers) {
            if (id.isEmpty() || seen.contains(id))
                return std::nullopt;
            seen.insert(id);
        }
    } else {
        for (auto it = identifiers.cbegin(); it != identifiers.cend(); ++it)
            if (it->isEmpty() || std::find(identifiers.cbegin(), it, *it) != it)
                return std::nullopt;
    }
    ABMultiValue mv;
    mv.d->identifiers = identifiers;
    mv.d->labels = labels;
    mv.d->values = values;
    mv.d->primary = identifiers.contains(primaryIdentifier) ? primaryIdentifier : QString();
    int type = propertyType;
    if (type == 0 && !values.isEmpty()) {
        const int t = typeOfValue(values.first());
        type = t ? (t | kABMultiValueMask) : 0;
    }
    mv.d->type = type;
    return mv;
}

std::optional<ABMultiValue> ABMultiValue::fromDictionary(const QVariantMap &dictionary)
{
    return fromParts(dictionary.value(QStringLiteral("identifiers")).toStringList(),
                     dictionary.value(QStringLiteral("labels")).toStringList(),
                     dictionary.value(QStringLiteral("values")).toList(),
                     dictionary.value(QStringLiteral("primaryIdentifier")).toString());
}

QVariantMap ABMultiValue::dictionary() const
{
    QVariantMap m;
    m.insert(QStringLiteral("identifiers"), d->identifiers);
    m.insert(QStringLiteral("labels"), d->labels);
    m.insert(QStringLiteral("values"), d->values);
    if (!d->primary.isEmpty())
        m.insert(QStringLiteral("primaryIdentifier"), d->primary);
    return m;
}

std::optional<ABMultiValue> ABMultiValue::fromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ABMultiValue>())
        return value.value<ABMultiValue>();
    if (value.metaType() == QMetaType::fromType<ABMutableMultiValue>())
        return ABMultiValue(value.value<ABMutableMultiValue>());
    return std::nullopt;
}

bool ABMultiValue::isMultiValue(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<ABMultiValue>()
        || value.metaType() == QMetaType::fromType<ABMutableMultiValue>();
}

QVariant ABMultiValue::toVariant() const { return QVariant::fromValue(ABMultiValue(*this)); }

int ABMultiValue::count() const { return int(d->identifiers.size()); }

QVariant ABMultiValue::valueAtIndex(int index) const
{
    return index >= 0 && index < count() ? d->values.at(index) : QVariant();
}

QString ABMultiValue::labelAtIndex(int index) const
{
    return index >= 0 && index < count() ? d->labels.at(index) : QString();
}

QString ABMultiValue::identifierAtIndex(int index) const
{
    return index >= 0 && index < count() ? d->identifiers.at(index) : QString();
}

int ABMultiValue::indexForIdentifier(const QString &identifier) const
{
    return identifier.isEmpty() ? -1 : int(d->identifiers.indexOf(identifier));
}

QString ABMultiValue::primaryIdentifier() const { return d->primary; }
QVariant ABMultiValue::primaryValue() const { return valueAtIndex(indexForIdentifier(d->primary)); }
QString ABMultiValue::primaryLabel() const { return labelAtIndex(indexForIdentifier(d->primary)); }
int ABMultiValue::propertyType() const { return d->type; }
QStringList ABMultiValue::identifiers() const { return d->identifiers; }
QStringList ABMultiValue::labels() const { return d->labels; }
QVariantList ABMultiValue::values() const { return d->values; }

ABMutableMultiValue ABMultiValue::mutableCopy() const { return ABMutableMultiValue(*this); }

bool ABMultiValue::operator==(const ABMultiValue &other) const
{
    return d == other.d
        || (d->identifiers == other.d->identifiers && d->labels == other.d->labels
            && d->values == other.d->values && d->primary == other.d->primary);
}

namespace {

bool acceptable(int ownType, const QVariant &value)
{
    const int t = ABMultiValue::typeOfValue(value);
    if (t == 0)
        return false;
    return ownType == 0 || (ownType & ~kABMultiValueMask) == t
        // integers and reals mix freely, as numbers do
        || ((ownType & ~kABMultiValueMask) == kABRealProperty && t == kABIntegerProperty);
}

} // namespace

QString ABMutableMultiValue::addValue(const QVariant &value, const QString &label)
{
    const QString id = abNewUniqueString();
    return appendValue(value, label, id) ? id : QString();
}

namespace {

// A list of the one label given. Most multi-values hold one entry, and runs
// of them (an import's lines) the same label: they share one list, which a
// later edit of any of them copies before changing it.
QStringList singleLabelList(const QString &label)
{
    thread_local QStringList last;
    if (last.size() != 1 || last.constFirst() != label)
        last = QStringList(1, label);
    return last;
}

} // namespace

bool ABMutableMultiValue::appendValue(const QVariant &value, const QString &label, const QString &identifier)
{
    if (label.isEmpty() || identifier.isEmpty() || !acceptable(d->type, value))
        return false;
    if (d->identifiers.isEmpty()) {
        // The first entry: lists made at their size at once.
        d->identifiers = QStringList(1, identifier);
        d->labels = singleLabelList(label);
        d->values = QVariantList(1, value);
    } else {
        if (d->identifiers.contains(identifier))
            return false;
        d->identifiers.append(identifier);
        d->labels.append(label);
        d->values.append(value);
    }
    if (d->type == 0)
        d->type = typeOfValue(value) | kABMultiValueMask;
    if (d->primary.isEmpty())
        d->primary = identifier;
    return true;
}

QString ABMutableMultiValue::insertValue(const QVariant &value, const QString &label, int index)
{
    if (index < 0 || index > count() || label.isEmpty() || !acceptable(d->type, value))
        return QString();
    const QString id = abNewUniqueString();
    d->identifiers.insert(index, id);
    d->labels.insert(index, label);
    d->values.insert(index, value);
    if (d->type == 0)
        d->type = typeOfValue(value) | kABMultiValueMask;
    if (d->primary.isEmpty())
        d->primary = id;
    return id;
}

bool ABMutableMultiValue::removeValueAndLabelAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    const QString removed = d->identifiers.takeAt(index);
    d->labels.removeAt(index);
    d->values.removeAt(index);
    if (removed == d->primary)
        d->primary = d->identifiers.isEmpty() ? QString() : d->identifiers.first();
    return true;
}

bool ABMutableMultiValue::replaceValueAtIndex(int index, const QVariant &value)
{
    if (index < 0 || index >= count() || !acceptable(d->type, value))
        return false;
    d->values[index] = value;
    return true;
}

bool ABMutableMultiValue::replaceLabelAtIndex(int index, const QString &label)
{
    if (index < 0 || index >= count() || label.isEmpty())
        return false;
    d->labels[index] = label;
    return true;
}

bool ABMutableMultiValue::setPrimaryIdentifier(const QString &identifier)
{
    if (indexForIdentifier(identifier) < 0)
        return false;
    d->primary = identifier;
    return true;
}

void ABMutableMultiValue::clearPrimaryIdentifier()
{
    if (!d->primary.isEmpty())
        d->primary.clear();
}

bool ABMutableMultiValue::moveIndex(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count())
        return false;
    d->identifiers.move(from, to);
    d->labels.move(from, to);
    d->values.move(from, to);
    return true;
}

void ABMutableMultiValue::removeAll()
{
    d->identifiers.clear();
    d->labels.clear();
    d->values.clear();
    d->primary.clear();
}

} // namespace platform

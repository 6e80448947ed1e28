#include "WCKiPhoneMultiValue.h"

#include "WCKiPhoneException.h"
#include "WCKiPhonePerson.h"
#include "WCKiPhoneProperty.h"

#include "VariantAdditions.h"
#include "WFKStringAdditions.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kInvalidTypeMessage = QStringLiteral("Property type of the multi value is invalid!");

} // namespace

WCKiPhoneMultiValue::WCKiPhoneMultiValue() = default;

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::create()
{
    return std::make_shared<WCKiPhoneMultiValue>();
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::initWithMultiValue(const WCKiPhoneMultiValue &other)
{
    auto multiValue = create();
    multiValue->m_identifiers = other.m_identifiers;
    multiValue->m_values = other.m_values;
    multiValue->m_labels = other.m_labels;
    multiValue->m_hasArrays = other.m_hasArrays;
    multiValue->m_primaryIdentifier = other.m_primaryIdentifier;
    multiValue->m_propertyType = other.propertyType();
    WCKiPhoneAssert(multiValue->m_propertyType != 0, kInvalidTypeMessage);
    return multiValue;
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::initWithMultiValue(const platform::ABMultiValue &other)
{
    auto multiValue = create();
    multiValue->m_identifiers = other.identifiers();
    multiValue->m_values = other.values();
    multiValue->m_labels = other.labels();
    multiValue->m_hasArrays = true;
    multiValue->m_primaryIdentifier = other.primaryIdentifier();
    multiValue->m_propertyType = other.propertyType();
    WCKiPhoneAssert(multiValue->m_propertyType != 0, kInvalidTypeMessage);
    return multiValue;
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::initWithPersistentValues(const QList<WCKiPhoneProperty *> &rows)
{
    auto multiValue = create();
    QList<WCKiPhoneProperty *> sorted = rows;
    sorted.removeAll(nullptr);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WCKiPhoneProperty *a, const WCKiPhoneProperty *b) { return a->indexValue() < b->indexValue(); });
    for (WCKiPhoneProperty *row : std::as_const(sorted)) {
        if (multiValue->m_propertyType == 0 && row->typeValue() != 0)
            multiValue->m_propertyType = row->typeValue();
        multiValue->_appendValue(row->value(), row->label(), row->identifier());
        if (row->isPrimaryValue())
            multiValue->setPrimaryIdentifier(row->identifier());
    }
    // Appending the rows' entries counts as changes, like any other append:
    // the multi-value read from rows answers hasChanged.
    WCKiPhoneAssert(multiValue->m_propertyType != 0, kInvalidTypeMessage);
    return multiValue;
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::initWithPerson(const WCKiPhonePerson *person,
                                                           const QString &persistentMultiValueKeyPath)
{
    WCKiPhoneAssert(person != nullptr, QStringLiteral("Can't initialize a MultiValue from a nil person!"));
    return initWithPersistentValues(person->propertyRowsForKey(persistentMultiValueKeyPath));
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::copy() const
{
    auto multiValue = create();
    multiValue->m_identifiers = m_identifiers;
    multiValue->m_labels = m_labels;
    multiValue->m_values = m_values;
    multiValue->m_hasArrays = m_hasArrays;
    multiValue->m_primaryIdentifier = m_primaryIdentifier;
    multiValue->m_propertyType = m_values.isEmpty() ? 0 : typeOfValue(m_values.last());
    return multiValue;
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::fromVariant(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<WCKiPhoneMultiValuePtr>())
        return nullptr;
    return value.value<WCKiPhoneMultiValuePtr>();
}

QVariant WCKiPhoneMultiValue::toVariant(const WCKiPhoneMultiValuePtr &multiValue)
{
    return multiValue ? QVariant::fromValue(multiValue) : QVariant();
}

WCKiPhoneMultiValuePtr WCKiPhoneMultiValue::fromAnyMultiValue(const QVariant &value)
{
    if (WCKiPhoneMultiValuePtr multiValue = fromVariant(value))
        return multiValue;
    if (const auto multiValue = platform::ABMultiValue::fromVariant(value))
        return initWithMultiValue(*multiValue);
    return nullptr;
}

platform::ABMultiValue WCKiPhoneMultiValue::toABMultiValue() const
{
    QVariantMap dictionary{{QStringLiteral("identifiers"), m_identifiers},
                           {QStringLiteral("values"), m_values},
                           {QStringLiteral("labels"), m_labels}};
    if (!m_primaryIdentifier.isEmpty())
        dictionary.insert(QStringLiteral("primaryIdentifier"), m_primaryIdentifier);
    return platform::ABMultiValue::fromDictionary(dictionary).value_or(platform::ABMultiValue());
}

// ---- reading ----------------------------------------------------------------

QVariant WCKiPhoneMultiValue::valueAtIndex(qint64 index) const
{
    WCKiPhoneParameterAssert(index >= 0 && index < count(), "index < [self count]");
    return m_values.at(index);
}

QString WCKiPhoneMultiValue::labelAtIndex(qint64 index) const
{
    WCKiPhoneParameterAssert(index >= 0 && index < count(), "index < [self count]");
    return m_labels.at(index);
}

QString WCKiPhoneMultiValue::identifierAtIndex(qint64 index) const
{
    WCKiPhoneParameterAssert(index >= 0 && index < count(), "index < [self count]");
    return m_identifiers.at(index);
}

qint64 WCKiPhoneMultiValue::indexForIdentifier(const QString &identifier) const
{
    WCKiPhoneParameterAssert(!identifier.isNull(), "identifier != nil");
    const qsizetype index = m_identifiers.indexOf(identifier);
    return index < 0 ? NotFound : index;
}

QVariant WCKiPhoneMultiValue::primaryValue() const
{
    const qsizetype index = m_primaryIdentifier.isEmpty() ? -1 : m_identifiers.indexOf(m_primaryIdentifier);
    return index < 0 ? QVariant() : m_values.at(index);
}

QString WCKiPhoneMultiValue::primaryLabel() const
{
    const qsizetype index = m_primaryIdentifier.isEmpty() ? -1 : m_identifiers.indexOf(m_primaryIdentifier);
    return index < 0 ? QString() : m_labels.at(index);
}

QString WCKiPhoneMultiValue::description() const
{
    QString text = QStringLiteral("<WCKiPhoneMultiValue: 0x%1>").arg(quintptr(this), 0, 16);
    for (qsizetype i = 0; i < m_identifiers.size(); ++i) {
        text += QLatin1Char('\n');
        // Each value as it describes itself, so dictionaries (postal
        // addresses) and lists show their contents, not an empty text.
        text += QStringLiteral("%1 : %2 : %3")
                    .arg(m_labels.at(i), WFKAdditions::describeValue(m_values.at(i)), m_identifiers.at(i));
        if (m_identifiers.at(i) == m_primaryIdentifier)
            text += QLatin1Char('*');
    }
    return text;
}

bool WCKiPhoneMultiValue::isEqualTo(const WCKiPhoneMultiValue &other) const
{
    return m_identifiers == other.m_identifiers && m_labels == other.m_labels && m_values == other.m_values
        && m_primaryIdentifier == other.m_primaryIdentifier;
}

// ---- changes ----------------------------------------------------------------

qint64 WCKiPhoneMultiValue::typeOfValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return 1;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return 2;
    case QMetaType::Float:
    case QMetaType::Double:
        return 3;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return 4;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return 5;
    case QMetaType::QVariantMap:
        return 6;
    case QMetaType::QByteArray:
        return 7;
    default:
        return 0;
    }
}

void WCKiPhoneMultiValue::checkValueKind(const QVariant &value)
{
    const qint64 kind = typeOfValue(value);
    if (m_propertyType == 0) {
        m_propertyType = kind;
        return;
    }
    if (kind != m_propertyType) {
        throw WCKiPhoneException(WCKiPhoneException::InvalidArgument,
                                 QStringLiteral("Adding an incompatible value type! expected type:%1 - added value type:%2")
                                     .arg(m_propertyType)
                                     .arg(kind));
    }
}

QString WCKiPhoneMultiValue::addValue(const QVariant &value, const QString &label)
{
    WCKiPhoneParameterAssert(value.isValid() && !label.isEmpty(), "value != nil && label != nil && [label length] > 0");
    // The kind is checked before anything changes, so a refused value
    // leaves the multi-value as it was.
    checkValueKind(value);
    m_hasArrays = true;
    const QString identifier = WFKStringAdditions::uniqueString();
    m_identifiers.append(identifier);
    m_values.append(value);
    m_labels.append(label);
    if (m_primaryIdentifier.isEmpty())
        m_primaryIdentifier = identifier;
    m_hasChanged = true;
    return identifier;
}

QString WCKiPhoneMultiValue::insertValue(const QVariant &value, const QString &label, qint64 index)
{
    WCKiPhoneParameterAssert(value.isValid() && !label.isEmpty() && index >= 0 && index < count(),
                             "value != nil && label != nil && [label length] > 0 && index < [self count]");
    checkValueKind(value);
    const QString identifier = WFKStringAdditions::uniqueString();
    m_identifiers.insert(index, identifier);
    m_values.insert(index, value);
    m_labels.insert(index, label);
    m_hasChanged = true;
    return identifier;
}

bool WCKiPhoneMultiValue::removeValueAndLabelAtIndex(qint64 index)
{
    WCKiPhoneParameterAssert(index >= 0 && index < count(), "index < [self count]");
    const QString removed = m_identifiers.takeAt(index);
    m_values.removeAt(index);
    m_labels.removeAt(index);
    if (removed == m_primaryIdentifier)
        m_primaryIdentifier = m_identifiers.isEmpty() ? QString() : m_identifiers.first();
    m_hasChanged = true;
    return true;
}

bool WCKiPhoneMultiValue::replaceValueAtIndex(qint64 index, const QVariant &value)
{
    WCKiPhoneParameterAssert(index >= 0 && index < count() && value.isValid(), "index < [self count] && value != nil");
    m_values[index] = value;
    m_hasChanged = true;
    return true;
}

bool WCKiPhoneMultiValue::replaceLabelAtIndex(qint64 index, const QString &label)
{
    WCKiPhoneParameterAssert(index >= 0 && index < count() && !label.isEmpty(),
                             "index < [self count] && label != nil && [label length] > 0");
    m_labels[index] = label;
    m_hasChanged = true;
    return true;
}

bool WCKiPhoneMultiValue::setPrimaryIdentifier(const QString &identifier)
{
    if (identifier.isEmpty() || !m_identifiers.contains(identifier))
        return false;
    m_primaryIdentifier = identifier;
    m_hasChanged = true;
    return true;
}

void WCKiPhoneMultiValue::_moveContentsAt(qint64 from, qint64 to)
{
    WCKiPhoneParameterAssert(from >= 0 && from < count() && to >= 0 && to < count(), "index < [self count]");
    const QString identifier = m_identifiers.takeAt(from);
    const QVariant value = m_values.takeAt(from);
    const QString label = m_labels.takeAt(from);
    m_identifiers.insert(to, identifier);
    m_values.insert(to, value);
    m_labels.insert(to, label);
    m_hasChanged = true;
}

void WCKiPhoneMultiValue::_sortLabelsUsing(const QStringList &labels)
{
    qint64 position = 0;
    for (const QString &label : labels) {
        for (qint64 i = position; i < count(); ++i) {
            if (m_labels.at(i) != label)
                continue;
            if (i != position)
                _moveContentsAt(i, position);
            ++position;
        }
    }
    m_hasChanged = true;
}

void WCKiPhoneMultiValue::_appendValue(const QVariant &value, const QString &label, const QString &identifier)
{
    if (!m_hasArrays) {
        m_hasArrays = true;
        m_propertyType = typeOfValue(value);
    }
    m_identifiers.append(identifier);
    m_values.append(value);
    m_labels.append(label);
    m_hasChanged = true;
}

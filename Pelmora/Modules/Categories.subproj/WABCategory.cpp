#include "WABCategory.h"

#include "WABCategoryShared.h"
#include "WFKStringAdditions.h"
#include "WTKImage.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/LocalizedString.h"

namespace {

const QString kUniqueId = QStringLiteral("uniqueId");
const QString kName = QStringLiteral("name");
const QString kNotes = QStringLiteral("notes");
const QString kIndex = QStringLiteral("index");
const QString kTypes = QStringLiteral("types");
const QString kIsEditable = QStringLiteral("isEditable");
const QString kColorData = QStringLiteral("colorData");
const QString kColor = QStringLiteral("color");

} // namespace

QString WABCategory::localizedString(const char *key)
{
    return platform::localizedString(key, QStringLiteral("WABCategory"));
}

QString WABCategory::uniqueId() const { return primitiveValueForKey(kUniqueId).toString(); }
void WABCategory::setUniqueId(const QString &uniqueId) { ManagedObject::setValueForKey(uniqueId, kUniqueId); }

QString WABCategory::storedName() const { return primitiveValueForKey(kName).toString(); }

QString WABCategory::name() const
{
    if (!isEditable())
        return WABCategory::localizedString("No Category");
    const QString stored = storedName();
    return stored.isNull() ? WABCategory::localizedString("No Name Category") : stored;
}

void WABCategory::setName(const QString &name)
{
    if (!name.isNull())
        ManagedObject::setValueForKey(name, kName);
}

QString WABCategory::notes() const { return primitiveValueForKey(kNotes).toString(); }
void WABCategory::setNotes(const QString &notes) { ManagedObject::setValueForKey(notes, kNotes); }
qint16 WABCategory::index() const { return qint16(primitiveValueForKey(kIndex).toInt()); }
void WABCategory::setIndex(qint16 index) { ManagedObject::setValueForKey(int(index), kIndex); }
qint16 WABCategory::types() const { return qint16(primitiveValueForKey(kTypes).toInt()); }
void WABCategory::setTypes(qint16 types) { ManagedObject::setValueForKey(int(types), kTypes); }

bool WABCategory::isEditable() const
{
    const QVariant value = primitiveValueForKey(kIsEditable);
    return !value.isValid() || value.toBool();
}

void WABCategory::setIsEditable(bool editable) { ManagedObject::setValueForKey(editable, kIsEditable); }

void WABCategory::addType(qint16 type)
{
    if (type >= 1)
        setTypes(qint16(types() | type));
}

void WABCategory::removeType(qint16 type)
{
    if (type >= 1)
        setTypes(qint16(types() & ~type));
}

bool WABCategory::containsType(qint16 type) const
{
    return type > 0 && (types() & type) != 0;
}

QByteArray WABCategory::colorData() const { return primitiveValueForKey(kColorData).toByteArray(); }

QByteArray WABCategory::archivedComponents(const std::array<float, 4> &components)
{
    QVariantList numbers;
    for (float component : components)
        numbers.append(double(component));
    return platform::KeyedArchiver::archivedDataWithRootObject(numbers);
}

QByteArray WABCategory::archivedColor(const QColor &color)
{
    std::array<float, 4> components{ 0.0f, 0.0f, 0.0f, 1.0f };
    if (color.isValid()) {
        const QColor rgb = color.toRgb();
        components = { float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), float(rgb.alphaF()) };
    }
    return archivedComponents(components);
}

std::optional<std::array<float, 4>> WABCategory::unarchivedComponents(const QByteArray &data)
{
    if (data.isEmpty())
        return std::nullopt;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {});
    const QVariantList numbers = root.toList();
    if (root.typeId() != QMetaType::QVariantList || numbers.size() != 4)
        return std::nullopt;
    std::array<float, 4> components{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        components[i] = float(numbers.at(i).toDouble(&ok));
        if (!ok || numbers.at(i).typeId() == QMetaType::QString)
            return std::nullopt;
    }
    return components;
}

std::optional<QColor> WABCategory::unarchivedColor(const QByteArray &data)
{
    const auto components = unarchivedComponents(data);
    if (!components)
        return std::nullopt;
    auto unit = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return QColor::fromRgbF(unit((*components)[0]), unit((*components)[1]), unit((*components)[2]),
                            unit((*components)[3]));
}

void WABCategory::setColorComponents(const std::array<float, 4> &components)
{
    ManagedObject::setValueForKey(archivedComponents(components), kColorData);
    m_color = unarchivedColor(colorData());
    didChangeValueForKey(kColor);
}

std::optional<std::array<float, 4>> WABCategory::colorComponents() const
{
    return unarchivedComponents(colorData());
}

QColor WABCategory::color() const
{
    if (m_color)
        return *m_color;
    const QByteArray data = colorData();
    if (data.isNull())
        return QColor();
    m_color = unarchivedColor(data).value_or(QColor(Qt::black));
    return *m_color;
}

void WABCategory::setColor(const QColor &color)
{
    m_color = color;
    // An invalid colour has no RGB form: the stored form is black, the
    // given colour stays shown until the next start.
    ManagedObject::setValueForKey(archivedColor(color), kColorData);
    didChangeValueForKey(kColor);
}

QImage WABCategory::image() const
{
    if (isNoneCategory())
        return WABCategoryShared::noneCategoryImage();
    return WTKImage::largeImageWithColor(color());
}

QImage WABCategory::multiImageWithColors(const QList<QColor> &colors)
{
    return WTKImage::largeImageWithColors(colors);
}

int WABCategory::compare(const WABCategory *other) const
{
    const qint16 mine = index();
    const qint16 theirs = other ? other->index() : 0;
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

QVariant WABCategory::valueForKey(const QString &key) const
{
    if (key == kName)
        return name();
    if (key == kColor)
        return color();
    // The swatch menus and pop-ups show beside the name.
    if (key == QLatin1String("image"))
        return image();
    return ManagedObject::valueForKey(key);
}

bool WABCategory::setValueForKey(const QVariant &value, const QString &key)
{
    if (key == kName) {
        setName(value.toString());
        return true;
    }
    if (key == kColor) {
        setColor(value.value<QColor>());
        return true;
    }
    return ManagedObject::setValueForKey(value, key);
}

void WABCategory::awakeFromInsert()
{
    setPrimitiveValueForKey(archivedColor(Qt::black), kColorData);
    m_color = QColor(Qt::black);
    setPrimitiveValueForKey(int(defaultTypes), kTypes);
    setPrimitiveValueForKey(WFKStringAdditions::uniqueString(), kUniqueId);
}

// Dictionary forms ---------------------------------------------------------

const QSet<QString> &WABCategory::attributeNamesForSync()
{
    static const QSet<QString> names{ kTypes, kName, kNotes, kIndex, kColor };
    return names;
}

const QSet<QString> &WABCategory::flagNamesForSync()
{
    static const QSet<QString> names{ kIsEditable };
    return names;
}

const QSet<QString> &WABCategory::relationshipNamesForSync()
{
    static const QSet<QString> names;
    return names;
}

const QSet<QString> &WABCategory::propertyNamesForSync()
{
    static const QSet<QString> names = attributeNamesForSync() | flagNamesForSync() | relationshipNamesForSync();
    return names;
}

QVariantMap WABCategory::dictionaryRepresentation() const
{
    QVariantMap dictionary{ { kUniqueId, uniqueId() }, { QStringLiteral("kqEntity"), entityName } };
    for (const QString &key : attributeNamesForSync()) {
        const QVariant value = valueForKey(key);
        // A category without colour data answers an invalid colour: it has
        // no colour to hand on.
        const bool absentColor = key == kColor && !value.value<QColor>().isValid();
        if (value.isValid() && !absentColor)
            dictionary.insert(key, value);
    }
    if (isEditable())
        dictionary.insert(kIsEditable, true);
    return dictionary;
}

void WABCategory::applyDictionary(const QVariantMap &dictionary, const QSet<QString> &leave, bool absentClears)
{
    for (const QString &key : attributeNamesForSync()) {
        if (leave.contains(key))
            continue;
        const bool present = dictionary.contains(key);
        if (!present && !absentClears)
            continue;
        if (!present && (key == kTypes || key == kIndex))
            continue; // numbers cannot be cleared
        if (key == kName && !present)
            ManagedObject::setValueForKey(QVariant(), kName);
        else if (key == kColor && !present) {
            m_color.reset();
            ManagedObject::setValueForKey(QVariant(), kColorData);
        } else
            setValueForKey(dictionary.value(key), key);
    }
    for (const QString &flag : flagNamesForSync()) {
        if (!leave.contains(flag))
            ManagedObject::setValueForKey(dictionary.value(flag).toBool(), flag);
    }
}

void WABCategory::loadFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    applyDictionary(dictionary, {}, false);
}

void WABCategory::updateFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    applyDictionary(dictionary, {}, true);
}

void WABCategory::mergeFromDictionaryRepresentation(const QVariantMap &dictionary)
{
    QSet<QString> leave;
    const QStringList named
        = dictionary.value(QStringLiteral("masterChangedProperties")).toString().split(QLatin1Char(','));
    for (const QString &name : named) {
        if (!name.trimmed().isEmpty())
            leave.insert(name.trimmed());
    }
    applyDictionary(dictionary, leave, true);
}

#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

// One category of the category store: a named, coloured tag that records of
// the kinds in its type bits may carry (records keep only the unique id).
// "0" is the built-in "No Category", the one category that is not editable.
class WABCategory : public platform::ManagedObject
{
    Q_OBJECT
    // Read by name where the libraries reach categories without this class
    // (merge keys, smart groups, editors of other records).
    Q_PROPERTY(QString uniqueId READ uniqueId)
    Q_PROPERTY(QString name READ name)

public:
    // Type bits: the record kinds a category may be given to.
    static constexpr qint16 noneCategoryType = 0;
    static constexpr qint16 personCategoryType = 1;
    static constexpr qint16 groupCategoryType = 2;
    static constexpr qint16 taskCategoryType = 4;
    static constexpr qint16 recordCategoryType = 8;
    static constexpr qint16 eventCategoryType = 16;
    static constexpr qint16 noteCategoryType = 32;
    static constexpr qint16 projectCategoryType = 64;
    static constexpr qint16 defaultTypes = 127;

    static inline const QString entityName = QStringLiteral("Category");
    // A text of the categories' strings table.
    static QString localizedString(const char *key);
    static inline const QString noneUniqueId = QStringLiteral("0");

    using platform::ManagedObject::ManagedObject;

    QString uniqueId() const;
    void setUniqueId(const QString &uniqueId);
    // The stored name; "No Name Category" when none is stored; always
    // "No Category" for the category that is not editable.
    QString name() const;
    QString storedName() const;
    void setName(const QString &name); // a null name is ignored
    QString notes() const;
    void setNotes(const QString &notes);
    qint16 index() const;
    void setIndex(qint16 index);
    qint16 types() const; // 0 when unset
    void setTypes(qint16 types);
    bool isEditable() const;
    void setIsEditable(bool editable);
    bool isNoneCategory() const { return uniqueId() == noneUniqueId; }

    // Values below 1 change nothing.
    void addType(qint16 type);
    void removeType(qint16 type);
    // Whether the types share a bit with type (false for 0 or below).
    bool containsType(qint16 type) const;

    // The colour, decoded from the stored data on first read and kept;
    // undecodable data reads as black, no data as an invalid colour.
    QColor color() const;
    // Keeps the given colour for display and stores its RGB form; a colour
    // without one (invalid) is stored as black.
    void setColor(const QColor &color);
    QByteArray colorData() const;
    // Stores the components exactly as given (red, green, blue, alpha).
    void setColorComponents(const std::array<float, 4> &components);
    // The stored components; nothing when the data is missing or undecodable.
    std::optional<std::array<float, 4>> colorComponents() const;

    // The swatch of the colour; an empty box for "No Category".
    QImage image() const;
    static QImage multiImageWithColors(const QList<QColor> &colors);

    // Order by index: -1, 0 or 1.
    int compare(const WABCategory *other) const;

    // The stored form of a colour: a keyed archive of [red, green, blue,
    // alpha] as single-precision numbers. Decoding answers nothing for data
    // that is not such an archive.
    static QByteArray archivedColor(const QColor &color);
    static QByteArray archivedComponents(const std::array<float, 4> &components);
    static std::optional<std::array<float, 4>> unarchivedComponents(const QByteArray &data);
    static std::optional<QColor> unarchivedColor(const QByteArray &data);

    // Forms for sharing with paired copies (change sync).
    static const QSet<QString> &attributeNamesForSync();
    static const QSet<QString> &flagNamesForSync();
    static const QSet<QString> &relationshipNamesForSync();
    static const QSet<QString> &propertyNamesForSync();
    QVariantMap dictionaryRepresentation() const;
    // Present attributes are set, absent ones left; flags become the
    // dictionary's value (absent: false).
    void loadFromDictionaryRepresentation(const QVariantMap &dictionary);
    // Every attribute and flag is set from the dictionary, absent ones too
    // (an absent number keeps its value: 16-bit numbers cannot be cleared).
    void updateFromDictionaryRepresentation(const QVariantMap &dictionary);
    // As updating, but the properties named in the comma-separated
    // "masterChangedProperties" entry are left as they are.
    void mergeFromDictionaryRepresentation(const QVariantMap &dictionary);
    // A category relates to nothing: its relationship form is empty, and
    // applying one or checking coherence has nothing to do.
    QVariantMap relationshipsRepresentation() const { return {}; }
    void applyRelationshipsRepresentation(const QVariantMap &) { }
    void validateCoherence() { }

    // Key-value coding reads and writes "name" and "color" through the
    // accessors above.
    QVariant valueForKey(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;

    void awakeFromInsert() override;

private:
    void applyDictionary(const QVariantMap &dictionary, const QSet<QString> &leave, bool absentClears);

    mutable std::optional<QColor> m_color;
};

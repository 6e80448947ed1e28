#pragma once

#include "platform/foundation/Coding.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

namespace platform {
class KeyedUnarchiver;
}

// A category outside the category store: one a peer published, or one the
// local store publishes to peers. It answers what lists and cells ask of a
// category (name, colour, image, unique id) and travels in archives (keyed,
// or in order for peers: name, unique id, colour, represented object).
class WABCategoryShared : public platform::Coding
{
public:
    static inline const QString archiveName = QStringLiteral("WABCategoryShared");

    // Black, a new unique id, no name.
    WABCategoryShared();
    // A record of the given id, name (empty: none stored) and colour.
    WABCategoryShared(const QString &uniqueId, const QString &name, const QColor &color);

    // The stored name; "No Category" when none is stored.
    QString name() const;
    QString storedName() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString uniqueId() const { return m_uniqueId; }
    void setUniqueId(const QString &uniqueId) { m_uniqueId = uniqueId; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // The text the record was made from (a peer's entry); empty for records
    // of the local store.
    QString representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QString &text) { m_representedObject = text; }

    bool isNoneCategory() const { return m_uniqueId == QLatin1String("0"); }
    // An empty box for "No Category", else the colour's swatch; made once per
    // colour and kept for the process.
    QImage image() const;
    // The empty box that stands for "No Category" in every list.
    static QImage noneCategoryImage();
    // "No Category" first, then names in the user's language, case ignored.
    int compare(const WABCategoryShared &other) const;

    // Archives in order (for peers) rather than by key.
    void setArchivesSequentially(bool sequential) { m_sequential = sequential; }

    QString archiveClassName() const override { return archiveName; }
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    // Registers the decoders (this class and the colour it carries); the
    // classes to allow when unarchiving.
    static QStringList registerArchiveClasses();
    static std::shared_ptr<WABCategoryShared> fromCoder(platform::KeyedUnarchiver &coder);

private:
    QString m_name;
    QString m_uniqueId;
    QColor m_color;
    QString m_representedObject;
    bool m_sequential = false;
};

using WABCategorySharedPtr = std::shared_ptr<WABCategoryShared>;
// Unique id -> record: the form in which a category store publishes its
// categories and a peer's categories are received.
using WABCategorySharedDictionary = QHash<QString, WABCategorySharedPtr>;

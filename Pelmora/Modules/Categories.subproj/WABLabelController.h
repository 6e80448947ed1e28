#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {
class UserDefaults;
}

// The colour labels of older releases ("labels.plist" and
// "labelsProperties.plist"), read once when the category store is first
// made so that each label becomes a category with the same key.
class WABLabelController
{
public:
    // Label kind bits (another order than the category type bits).
    static constexpr int taskLabel = 1;
    static constexpr int groupLabel = 2;
    static constexpr int contactLabel = 4;
    static constexpr int recordLabel = 8;

    // Reads the labels of the folder, else those kept in the defaults by
    // still older releases (then written to "labels.plist"), else the six
    // default labels.
    WABLabelController(const QString &folder, platform::UserDefaults &defaults);

    // "LabelColors", "LabelNames", "LabelRepresents" and "LabelKeysOrder",
    // as in "labels.plist".
    QVariantMap coreDataMigrationCategoriesDictionary() const;
    // The label key of a record, empty when it has none.
    QString linkForKey(const QString &recordUniqueId) const;
    QVariantMap links() const { return m_links; }

    // Category type bits of a label's kind bits, with the event, note and
    // project bits added (kinds the labels did not know).
    static qint16 categoryTypesForLabelKinds(int kinds);

private:
    QStringList keysSortedByName(QStringList keys) const;

    QVariantMap m_colors;
    QVariantMap m_names;
    QVariantMap m_represents;
    QStringList m_order;
    QVariantMap m_links;
};

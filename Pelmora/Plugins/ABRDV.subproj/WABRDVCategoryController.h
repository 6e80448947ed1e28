#pragma once

#include "WABCategoryShared.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class WCKPerson;

// The categories of one peer's shared contacts ("No Category" first, then
// the others by name), answering the category questions of the contact
// views as the local category store does. Ids the peer does not know, and
// no id, resolve to "No Category".
class WABRDVCategoryController
{
public:
    using Dictionary = QHash<QString, WABCategorySharedPtr>;

    WABRDVCategoryController();

    // The categories of persons and of groups of the program's category
    // store (reached by name, "WABCategoryController"), as they travel to
    // the peers; none without the store.
    static Dictionary programSharedCategories();

    // Replaces the list; the peer's own entry under "0" is ignored.
    void resetArrayControllerWithDictionary(const Dictionary &categories);

    const QList<WABCategorySharedPtr> &categories() const { return m_categories; }
    WABCategorySharedPtr categoryForUniqueId(const QString &uniqueId) const;
    // One record per id ("No Category" for unknown ids), sorted; only "No
    // Category" for none.
    QList<WABCategorySharedPtr> categoriesForUniqueIds(const QStringList &uniqueIds) const;
    bool categoryExistsForUniqueId(const QString &uniqueId) const { return !uniqueId.isNull(); }
    WABCategorySharedPtr noneCategory() const { return m_noneCategory; }
    const Dictionary &representedDictionary() const { return m_represented; }

    // The wire form of a category dictionary, and back through its fixed
    // schema; nothing when refused (*error says why).
    static QByteArray archivedDictionary(const Dictionary &categories);
    static std::optional<Dictionary> dictionaryFromArchive(const QByteArray &data, QString *error = nullptr);

private:
    WABCategorySharedPtr m_noneCategory;
    QList<WABCategorySharedPtr> m_categories;
    Dictionary m_represented;
};

// Orders two contacts by the names of their primary categories as the
// peer's controller resolves them, then by unique id.
int WCKRemotePersonCompareCategory(const WCKPerson &a, const WCKPerson &b, const WABRDVCategoryController &categories);

#include "WABLabelController.h"

#include "WABCategory.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace {

const QString kColors = QStringLiteral("LabelColors");
const QString kNames = QStringLiteral("LabelNames");
const QString kOrder = QStringLiteral("LabelKeysOrder");
const QString kRepresents = QStringLiteral("LabelRepresents");

struct DefaultLabel
{
    const char *key;
    const char *name;
    const char *color[4];
};

const DefaultLabel defaultLabels[] = {
    { "1", "Work", { "0.0", "0.0", "1.0", "1.0" } },
    { "2", "Private", { "1.0", "0.0", "0.0", "1.0" } },
    { "3", "Customers", { "0.011", "0.819", "0.125", "1.0" } },
    { "4", "Suppliers", { "1.0", "0.95", "0.29", "1.0" } },
    { "5", "Family", { "0.906", "0.682", "0.0", "1.0" } },
    { "6", "Friends", { "0.682", "0.117", "0.843", "1.0" } },
};

} // namespace

WABLabelController::WABLabelController(const QString &folder, UserDefaults &defaults)
{
    const QString linksPath = folder + QStringLiteral("/labelsProperties.plist");
    const QString labelsPath = folder + QStringLiteral("/labels.plist");
    m_links = PropertyList::readFile(linksPath).toMap();

    const QVariant labels = QFileInfo(labelsPath).isFile() ? PropertyList::readFile(labelsPath) : QVariant();
    if (labels.typeId() == QMetaType::QVariantMap) {
        const QVariantMap tables = labels.toMap();
        m_colors = tables.value(kColors).toMap();
        m_names = tables.value(kNames).toMap();
        m_order = tables.value(kOrder).toStringList();
        m_represents = tables.value(kRepresents).toMap();
        return;
    }

    const QVariant oldColors = defaults.objectForKey(kColors);
    const QVariant oldNames = defaults.objectForKey(kNames);
    if (oldColors.typeId() == QMetaType::QVariantMap && oldNames.typeId() == QMetaType::QVariantMap) {
        m_colors = oldColors.toMap();
        m_names = oldNames.toMap();
        m_order = keysSortedByName(m_colors.keys());
        const QVariant represents = defaults.objectForKey(kRepresents);
        if (represents.typeId() == QMetaType::QVariantMap) {
            m_represents = represents.toMap();
        } else {
            // Those releases knew tasks, groups and contacts only.
            for (auto it = m_names.cbegin(); it != m_names.cend(); ++it)
                m_represents.insert(it.key(), QStringLiteral("7"));
        }
        QString error;
        if (!PropertyList::writeFile(labelsPath, coreDataMigrationCategoriesDictionary(), PlistFormat::Xml, &error))
            log(QStringLiteral("WABLabelController: init: can't write categories to file: %1").arg(labelsPath));
        return;
    }

    QStringList keys;
    for (const DefaultLabel &label : defaultLabels) {
        const QString key = QString::fromLatin1(label.key);
        keys.append(key);
        m_names.insert(key, localizedString(label.name, QStringLiteral("WABCategory")));
        QVariantList color;
        for (const char *component : label.color)
            color.append(QString::fromLatin1(component));
        m_colors.insert(key, color);
        m_represents.insert(key, QStringLiteral("15"));
    }
    m_order = keysSortedByName(keys);
    // Links to labels that no longer exist lead nowhere.
    for (auto it = m_links.begin(); it != m_links.end();) {
        if (keys.contains(it.value().toString()))
            ++it;
        else
            it = m_links.erase(it);
    }
}

QStringList WABLabelController::keysSortedByName(QStringList keys) const
{
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        return collator.compare(m_names.value(a).toString(), m_names.value(b).toString()) < 0;
    });
    return keys;
}

QVariantMap WABLabelController::coreDataMigrationCategoriesDictionary() const
{
    return { { kColors, m_colors }, { kNames, m_names }, { kRepresents, m_represents }, { kOrder, m_order } };
}

QString WABLabelController::linkForKey(const QString &recordUniqueId) const
{
    return m_links.value(recordUniqueId).toString();
}

qint16 WABLabelController::categoryTypesForLabelKinds(int kinds)
{
    qint16 types = WABCategory::eventCategoryType | WABCategory::noteCategoryType | WABCategory::projectCategoryType;
    if (kinds & taskLabel)
        types |= WABCategory::taskCategoryType;
    if (kinds & groupLabel)
        types |= WABCategory::groupCategoryType;
    if (kinds & contactLabel)
        types |= WABCategory::personCategoryType;
    if (kinds & recordLabel)
        types |= WABCategory::recordCategoryType;
    return types;
}

#pragma once

#include "WFKNode2.h"

#include <QVariantMap>

class WABComCenterSmartFilter;
using WABComCenterSmartFilterPtr = std::shared_ptr<WABComCenterSmartFilter>;

// A smart-filter row of the sources outline. Archived as a tree node whose
// data leaves out the row's search text and its icon (drawn by the program).
class WABComCenterSmartFilter : public WFKNode2
{
public:
    using WFKNode2::WFKNode2;

    static WABComCenterSmartFilterPtr filterWithData(const QVariantMap &data);

    QString archiveClassName() const override;
    QStringList archiveSuperclassNames() const override;
    void encodeWithCoder(platform::KeyedArchiver &coder) const override;
    static void registerArchiveClasses();

    QString name() const;
    QString predicateFormat() const;
    QVariantMap userInfo() const;

    // The four filters a first start gets, in order.
    static QList<WABComCenterSmartFilterPtr> defaultFilters();

    // "CommunicationSmartFilters.data": the filters as a keyed archive.
    enum class ReadStatus { Read, Missing, Unreadable };
    static QList<WABComCenterSmartFilterPtr> readFile(const QString &path, ReadStatus *status, QString *error = nullptr);
    static bool writeFile(const QList<WABComCenterSmartFilterPtr> &filters, const QString &path, QString *error = nullptr);
    // Moves an unreadable file aside (same folder, a ".unreadable" name); answers the new path, empty on failure.
    static QString keepAside(const QString &path);

protected:
    WFKNodePtr makeNodeWithData(const QVariant &data) const override;
};

#pragma once

#include <QObject>

#include <memory>

class WABRDVCategoryController;

// A peer's categories as the contact export asks the category store for
// them (categoryObjectForUniqueId, answering an object with a "name"): the
// "categories" column of a peer's contacts names the peer's categories, not
// ours. An id the peer does not list answers nothing.
class WABRDVCategoryNames : public QObject
{
    Q_OBJECT

public:
    explicit WABRDVCategoryNames(std::shared_ptr<const WABRDVCategoryController> categories, QObject *parent = nullptr);

    Q_INVOKABLE QObject *categoryObjectForUniqueId(const QString &uniqueId);

private:
    std::shared_ptr<const WABRDVCategoryController> m_categories;
};

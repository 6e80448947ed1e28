#pragma once

#include "WABComCenterPeopleFilter.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>

#include <optional>

class WCMKCorePerson;
namespace platform {
class ManagedObject;
}

// The people list of the communication center: the "All" row first, then
// the people of the selected label who are contacts, sorted by full name, then
// narrowed by the people filter.
class WABComCenterPeopleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The people of the chosen label, after the "All" row.
    void setPersons(const QList<platform::ManagedObject *> &persons);
    // No label chosen: the list is empty, without its "All" row.
    void clearContent();
    void setFilter(const QString &text, bool allWords, bool caseSensitive);
    QString filterString() const { return m_filterText; }

    // The icon of a contact's row: "Me16" for the user's own card, "Company16"
    // for a company's, "Person16" otherwise ("All" shows "contacts").
    static QString iconNameOf(const QString &uniqueId);
    // "Contacts (%d)": the people of the label, the "All" row not counted.
    QString headerTitle() const;
    // The unique ids a row stands for: nothing (every person) for "All".
    std::optional<QStringList> personUniqueIdsAt(int row) const;
    WCMKCorePerson *personAt(int row) const;
    int rowOfPerson(const QString &uniqueId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void arrange();

    QList<QPointer<WCMKCorePerson>> m_persons; // sorted, contacts only
    QList<int> m_shown;                        // indexes into m_persons
    WABComCenterPeopleFilter m_filter;
    QString m_filterText;
    bool m_allWords = false;
    bool m_caseSensitive = false;
    bool m_hasContent = true;
};

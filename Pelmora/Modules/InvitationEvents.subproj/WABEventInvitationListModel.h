#pragma once

#include "WABUserIdentity.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

class WBRKEvent;

// The rows of an invitations list: events (invitations and reply copies)
// with their image, title, second line and stamp. Column 0 is the summary
// (title: the headline, second line: the summary), column 1 the stamp.
// In the pending-list form there is one column whose title is the summary
// and whose second line is the headline.
class WABEventInvitationListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Form { InvitationsTab, PendingList };
    static constexpr int EventRole = Qt::UserRole + 41;

    explicit WABEventInvitationListModel(Form form, QObject *parent = nullptr);

    void setEvents(const QList<WBRKEvent *> &events);
    QList<WBRKEvent *> events() const;
    WBRKEvent *eventAt(int row) const;
    // The user, for the invitation images; the "me" card by default.
    void setUserIdentity(std::function<WABUserIdentity()> identity);
    // A contact's display name by unique id; the contact store by default.
    void setContactName(std::function<QString(const QString &)> contactName);
    // The width the stamp column is drawn at (its texts depend on it).
    void setStampWidth(int width);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Form m_form;
    QList<QPointer<WBRKEvent>> m_events;
    std::function<WABUserIdentity()> m_identity;
    std::function<QString(const QString &)> m_contactName;
    WABUserIdentity m_me;
    int m_stampWidth = 120;
};

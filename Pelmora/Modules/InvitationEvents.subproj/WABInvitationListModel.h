#pragma once

#include "WABUserIdentity.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

class WBRKCalendarElement;

// The rows of an invitations list of events or tasks: invitations and
// reply copies with their image, title, second line and stamp. Column 0 is
// the summary (title: the headline, second line: the summary), column 1
// the stamp. In the pending-list form there is one column whose title is
// the summary and whose second line is the headline. What a row says comes
// from the kind's `Rows`.
class WABInvitationListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Form { InvitationsTab, PendingList };
    static constexpr int ElementRole = Qt::UserRole + 41;

    using ContactName = std::function<QString(const QString &)>;
    // What the rows of one kind (events, tasks) say.
    struct Rows
    {
        std::function<QString(const WBRKCalendarElement *, const ContactName &)> headline;
        std::function<QString(const WBRKCalendarElement *)> secondLine;
        // Empty for an element that is neither invitation nor reply.
        std::function<QString(const WBRKCalendarElement *, const WABUserIdentity &)> imageName;
        const char *stringsContext = "EventInvitStrings"; // the headers' table
    };

    WABInvitationListModel(Rows rows, Form form, QObject *parent = nullptr);

    void setElements(const QList<WBRKCalendarElement *> &elements);
    QList<WBRKCalendarElement *> elements() const;
    WBRKCalendarElement *elementAt(int row) const;
    // The user, for the invitation images; the "me" card by default.
    void setUserIdentity(std::function<WABUserIdentity()> identity);
    // Reads the user again (the "me" card changed) and redraws the images.
    void refreshUserIdentity();
    // The user as the identity provider answers now.
    WABUserIdentity currentUser() const { return m_identity ? m_identity() : WABUserIdentity{}; }
    // A contact's display name by unique id; the contact store by default.
    void setContactName(ContactName contactName);
    // The width the stamp column is drawn at (its texts depend on it).
    void setStampWidth(int width);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Rows m_rows;
    Form m_form;
    QList<QPointer<WBRKCalendarElement>> m_elements;
    std::function<WABUserIdentity()> m_identity;
    ContactName m_contactName;
    WABUserIdentity m_me;
    int m_stampWidth = 120;
};

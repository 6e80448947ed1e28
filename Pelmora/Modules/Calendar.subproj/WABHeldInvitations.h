#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Invitations and replies that did not come from the one who may send them
// (a calendar service writing from an address of its own, or anyone else):
// kept with the message, named by their real sender, until the user
// accepts (they are then applied) or discards them. Kept in a file of the
// user's support folder, written whole and atomically.
struct WABHeldInvitation
{
    QString identifier;
    QString method;
    QString uniqueId;
    QString summary;
    QString realSender;
    QString expectedSender;
    QDateTime receivedDate;
    QString calendarText;      // the whole message, as received
    QString emailRecordUri;    // the e-mail that carried it, when known
};

class WABHeldInvitations : public QObject
{
    Q_OBJECT
public:
    // An empty path keeps them in memory only.
    explicit WABHeldInvitations(const QString &path, QObject *parent = nullptr);

    QList<WABHeldInvitation> all() const { return m_items; }
    std::optional<WABHeldInvitation> find(const QString &identifier) const;
    // Adds one (replacing an earlier one of the same UID, method and sender); its identifier.
    QString add(WABHeldInvitation item);
    bool remove(const QString &identifier);

Q_SIGNALS:
    void changed();

private:
    void load();
    bool save() const;

    QString m_path;
    QList<WABHeldInvitation> m_items;
};

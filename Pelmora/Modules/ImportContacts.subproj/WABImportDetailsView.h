#pragma once

// The read-only contact view of the import review's pages: every group is
// shown whatever the contact template says, inside a bordered scroll view,
// with a sticker naming what the card is ("old", "new", "update") and the
// rows the page leaves out hidden.

#include "WABKDetailsView.h"

#include <QVariantMap>

class QLabel;

class WABImportDetailsView : public WABKDetailsView
{
    Q_OBJECT

public:
    WABImportDetailsView(const QString &sticker, const QStringList &hiddenRows, QWidget *parent = nullptr);

    // Shows the contact read-only from the top; null shows nothing.
    void showContact(const WCKPersonPtr &person);
    WCKPersonPtr shownContact() const { return m_shown; }
    QString sticker() const { return m_sticker; }

    // Colours the values of a merge by where they came from (the flags of
    // WCKPerson::mergeWithPerson): 1 added from the imported card green,
    // 2 replaced orange, others black; Jabber accounts red instead of black.
    void showMergeStatus(const QVariantMap &flags);
    static QColor statusColor(int status, bool jabber = false);
    // The value controls of a group's entries ("chat" included), in order.
    QList<QWidget *> entryValueControls(const QString &groupKey) const;

private:
    QStringList m_hiddenRows;
    QString m_sticker;
    QLabel *m_stickerLabel = nullptr;
    WCKPersonPtr m_shown;
};

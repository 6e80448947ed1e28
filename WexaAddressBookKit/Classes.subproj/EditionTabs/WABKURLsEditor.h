#pragma once

#include "WABKLabelledListEditor.h"

#include <QUrl>

// The web addresses of a contact, stored as typed or dropped (never checked
// or opened). A contact whose list is empty shows its legacy home page as
// the first row; saving writes the list and always removes the legacy home
// page, so that it moves into the list. Links dropped on the table are
// added, local files skipped.
class WABKURLsEditor : public WABKLabelledListEditor
{
    Q_OBJECT
public:
    explicit WABKURLsEditor(QObject *parent = nullptr);

    static WABKListEditorFamily family();
    // The address a new row starts with.
    static QString exampleAddress();

    void loadFromContact(const WCKRecord &contact) override;
    void saveToContact(WCKRecord &contact) override;
    // Emptied, the tab has no primary row: a row added next is not made
    // primary (only loading a contact without addresses does that).
    void clearValues() override;

    void add() override;
    // Adds the web links of a drop (file links skipped); false when none
    // was kept (the drop is refused).
    bool dropLinks(const QList<QUrl> &urls);
    // Whether a drop at pos (in the viewport) falls between rows or below
    // them rather than on a row.
    bool isDropBetweenRows(QPoint pos) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    QVariant newValue() const override;
    QString newRowLabel() const override;
    // Only the first row of a contact that had no web address is made
    // primary; otherwise a row added while no row is primary stays
    // unmarked.
    bool addedRowBecomesPrimary() const override { return m_firstRowIsPrimary; }

private:
    void markFirstRowPrimary();

    bool m_firstRowIsPrimary = false;
};

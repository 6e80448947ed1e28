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

    // Adds the web links of a drop; false when none was kept (the drop is
    // refused).
    bool dropLinks(const QList<QUrl> &urls);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    QVariant newValue() const override;
    QString newRowLabel() const override;
};

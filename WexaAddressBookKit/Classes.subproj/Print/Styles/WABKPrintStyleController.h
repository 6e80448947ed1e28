#pragma once

#include "WABKContactPrintProtocols.h"

#include <QObject>

#include <memory>

class QTimer;

// What the four style controllers share: the owner, the settings pane they
// own, and the preview request coalesced after typing (0.1 s).
class WABKPrintStyleController : public QObject, public WABKContactPrintProtocol
{
    Q_OBJECT
public:
    WABKPrintStyleController();
    ~WABKPrintStyleController() override;

    void setOwner(WABKContactPrintOwnerProtocol *owner) override { m_owner = owner; }
    WABKContactPrintOwnerProtocol *owner() const override { return m_owner; }
    QWidget *settingsView() const override { return m_view.get(); }

    // Asks the owner for a preview now / 0.1 s after the last request.
    void reloadOwner();
    void reloadOwnerLater();
    // Shows the shared merge-keys panel.
    static void showMergeKeys();

protected:
    void setSettingsView(QWidget *view);
    QObject *categoryController() const;

private:
    WABKContactPrintOwnerProtocol *m_owner = nullptr;
    std::unique_ptr<QWidget> m_view;
    QTimer *m_delayed = nullptr;
};

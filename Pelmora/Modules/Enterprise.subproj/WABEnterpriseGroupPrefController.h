#pragma once

// The "Ent. Group" preference pane: which organisation data a saved
// enterprise group copies into its members' cards. Seven switches, each
// one boolean default; the six dependent ones are enabled only while the
// master switch (and, for the two "primary" ones, their copy switch) is on.

#include "WPKPreferenceClient.h"

#include <QPointer>

class QCheckBox;
class WPKIconbarPrefItem;

class WABEnterpriseGroupPrefController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    explicit WABEnterpriseGroupPrefController(QObject *parent = nullptr);
    ~WABEnterpriseGroupPrefController() override;
    static WABEnterpriseGroupPrefController *sharedInstance();

    Q_INVOKABLE void setupPreferences();

    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    // Turns the master switch off; nothing is written until saved.
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    void loadPreferences();

    enum Switch { CopyData, CopyName, CopyAddresses, AddressesPrimary, CopyPhones, PhonesPrimary, CopyURL, SwitchCount };
    QCheckBox *checkBox(Switch which);
    static QString defaultsKey(Switch which);
    // Enables the dependent switches as the master and copy switches say.
    void applyEnabling();

private:
    void buildPane();

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
    QCheckBox *m_boxes[SwitchCount] = {};
};

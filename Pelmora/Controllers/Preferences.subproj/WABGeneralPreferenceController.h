#pragma once

#include "WPKPreferenceClient.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

// The "General" pane (titled "Main"): open at login, show items, empty the
// trashes at quit, the default address-book and calendar applications and
// the rebuild of the metadata files. Every control stores its setting when
// it is used.
class WABGeneralPreferenceController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    static WABGeneralPreferenceController *sharedInstance();
    explicit WABGeneralPreferenceController(QObject *parent = nullptr);
    ~WABGeneralPreferenceController() override;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override {}

    void openAtStartupActivated();
    void showItemsButtonActivated();
    void prefEmptyTrashAtQuitButtonActivated();
    void defaultAddressBookButtonActivated();
    void defaultDateBookButtonActivated();
    void rebuildSpotlightFilesButtonActivated();

    QCheckBox *openAtStartupButton() const;
    QCheckBox *showItemsButton() const;
    QCheckBox *prefEmptyTrashAtQuitButton() const;
    QComboBox *defaultAddressBookButton() const;
    QComboBox *defaultDateBookButton() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

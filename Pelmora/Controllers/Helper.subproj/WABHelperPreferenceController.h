#pragma once

#include "WPKPreferenceClient.h"

#include "platform/ipc/HelperHotKeys.h"

#include <QColor>

#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;

// The "Hot Keys" pane: the helper's three hot keys (day board, quick task,
// quick event) and what follows a quick entry. The pane never writes the
// helper's defaults: it reads them, and sends new values to the helper in
// "PHUserDefaultsDidChangeExternallyNotification"; while it captures keys
// the helper's own hot keys are switched off.
class WABHelperPreferenceController : public WPKPreferenceClient, public WPKPreferenceClientDisplay
{
    Q_OBJECT

public:
    using KeyCombo = platform::hotkeys::KeyCombo;
    enum Field { NoField = -1, SunslateField = 0, TaskField = 1, EventField = 2 };

    // A captured combination goes to field; the other fields holding the same
    // combination are cleared. False (nothing changes) for no field.
    static bool assignCombination(std::array<KeyCombo, 3> &combos, int field, const KeyCombo &combo);
    // The text colour of a field: grey for a combination that is not set,
    // black otherwise, the same rule for the three fields.
    static QColor fieldColour(const KeyCombo &combo);

    static WABHelperPreferenceController *sharedInstance();
    explicit WABHelperPreferenceController(QObject *parent = nullptr);
    ~WABHelperPreferenceController() override;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *) override {}
    void savePreferences() override;
    void preferencesWillDisplayPreferencesClient(WPKPreferenceClient *client) override;
    void preferencesDidDisplayPreferencesClient(WPKPreferenceClient *) override {}

    // A key pressed while field had the focus.
    void noteKeyBroadcast(int field, const KeyCombo &combo);
    void clearField(int field);
    void followUpPopUpActivated();

    const std::array<KeyCombo, 3> &combinations() const;
    bool somethingReallyChanged() const;
    QLineEdit *comboField(int field) const;
    QToolButton *clearButton(int field) const;
    QComboBox *followUpPopUp() const;

private:
    void refreshContents();

    struct Private;
    std::unique_ptr<Private> d;
};

#pragma once

#include "WABAppearanceSettings.h"

#include "WPKPreferenceClient.h"

#include <QPointer>

#include <array>
#include <memory>

class WABAppearanceView;

// The "Appearance" pane: the look of the five record lists. The label-colour
// switches, the brightness and the task check-box style are stored the
// moment they change; the other choices when the preferences window closes,
// and then pushed into the running modules. At start-up the stored look is
// pushed once. Found by name as the service "WABAppearanceController".
class WABAppearanceController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    static WABAppearanceController *sharedInstance();
    ~WABAppearanceController() override;

    // Makes the view and the icon item.
    Q_INVOKABLE void setupPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    WABAppearanceView *view() const;

    Q_INVOKABLE void loadPreferences();
    void defaultsActivated(QObject *sender) override;
    // Stores and applies the pending choices; nothing when there are none.
    Q_INVOKABLE void savePreferences() override;
    // The stored look, pushed into the modules (start-up).
    Q_INVOKABLE void applyAppearance();
    Q_INVOKABLE void applicationIsTerminating() {}
    // Shows the tab of that index (0 labels, then contacts, tasks, events,
    // communications, projects); other indexes are ignored.
    Q_INVOKABLE void displayPreferencesTab(int index);

    bool hasBeenChanged() const { return m_hasBeenChanged; }
    // Per kind, whether the last save changed the details width.
    std::array<bool, 5> widthChanges() const { return m_widthChanged; }

private:
    WABAppearanceController();
    void labelSwitchToggled(int which, bool on);
    // The label switches and the brightness as stored, and the example.
    void showLabelSettings();
    void refreshExample();
    void redrawMainWindow();

    std::unique_ptr<WABAppearanceView> m_view;
    std::unique_ptr<WPKIconbarPrefItem> m_item;
    bool m_hasBeenChanged = false;
    std::array<bool, 5> m_widthChanged{};
};

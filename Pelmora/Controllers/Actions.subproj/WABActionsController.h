#pragma once

#include "WPKPreferenceClient.h"

#include <QList>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;

// The "Actions" pane: what a double click does in the lists, what creating or
// double-clicking an event in the calendar opens, whether completing a
// communication task offers its follow-up, and what the action button of
// each kind of contact detail does. Every choice is a user default.
class WABActionsController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    // One per-item pop-up: stored at once under its key, as the selected
    // index (separators count).
    struct ItemPopUp
    {
        const char *key;
        const char *title;
        QStringList items; // an empty title is a separator
    };
    static const QList<ItemPopUp> &itemPopUps();
    // What a contacts double-click tag means to the contacts module: "edit",
    // "openInSeparateWindow", "quickEdit", or empty (left unchanged).
    static QString doubleActionForTag(int tag);

    static WABActionsController *sharedInstance();
    explicit WABActionsController(QObject *parent = nullptr);
    ~WABActionsController() override;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences();
    Q_INVOKABLE void applicationIsTerminating() {}
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;

    Q_INVOKABLE QAbstractButton *dialogPanelCheckButton() const;
    // The pop-ups: the four double-click ones (contacts, tasks, events,
    // communications), the two calendar ones (creating, editing) and the
    // per-item ones in the order of itemPopUps.
    QComboBox *doubleClickPopUp(int kind) const;
    QComboBox *calendarPopUp(bool editing) const;
    QComboBox *itemPopUp(int index) const;

private:
    void pushContactsDoubleAction(int tag, bool alsoSharing);

    struct Private;
    std::unique_ptr<Private> d;
};

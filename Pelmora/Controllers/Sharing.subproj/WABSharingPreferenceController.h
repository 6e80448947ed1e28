#pragma once

#include "WPKPreferenceClient.h"

#include <QList>
#include <QPointer>

#include <memory>

class QTabWidget;

// The "Sharing" pane: a tab per sharing plug-in's preference client, in the
// order the plug-ins register them, and a placeholder tab while none has.
// Every request of the preferences window is passed on to the clients. A
// client answers tabviewItem (its page), setupPreferences, loadPreferences,
// savePreferences, defaultsActivated(QObject*), helpURL and
// preferencesWillDisplayPreferencesClient(QObject*), as far as it has them.
class WABSharingPreferenceController : public WPKPreferenceClient,
                                       public WPKPreferenceClientHelp,
                                       public WPKPreferenceClientDisplay
{
    Q_OBJECT

public:
    static constexpr const char *placeholderIdentifier = "NoSharingPlugin";

    static WABSharingPreferenceController *sharedInstance();
    explicit WABSharingPreferenceController(QObject *parent = nullptr);
    ~WABSharingPreferenceController() override;

    Q_INVOKABLE bool addSharingPreferenceClient(QObject *client);
    Q_INVOKABLE bool removeSharingPreferenceClient(QObject *client);
    QList<QObject *> sharingPrefClients() const;
    QTabWidget *prefTabView() const;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    QUrl helpURL() override;
    void preferencesWillDisplayPreferencesClient(WPKPreferenceClient *client) override;
    void preferencesDidDisplayPreferencesClient(WPKPreferenceClient *) override {}

private:
    void forward(const char *operation);
    QObject *clientAt(int index) const;

    struct Private;
    std::unique_ptr<Private> d;
};

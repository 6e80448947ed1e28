#pragma once

#include <QObject>
#include <QUrl>

class QWidget;
class WPKIconbarPrefItem;

// A preferences client: a shared controller that owns one pane and one icon
// item. Clients register their shared instance in platform::ClassRegistry
// under their class name, so the window can be opened on them by class.
class WPKPreferenceClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The client's icon (identifier, category, title, image).
    virtual WPKIconbarPrefItem *iconbarPrefItem() = 0;
    // The pane shown when the client is selected; nullptr counts as a pane
    // of height 0.
    virtual QWidget *preferencesClientView() = 0;
    // The user asked to restore the defaults while the client is shown.
    virtual void defaultsActivated(QObject *sender) = 0;
    // The window is about to close.
    virtual void savePreferences() = 0;
};

// Optional: a client with a page in the help.
class WPKPreferenceClientHelp
{
public:
    virtual ~WPKPreferenceClientHelp() = default;
    // Empty for none.
    virtual QUrl helpURL() = 0;
};

// Optional: a client told before and after its pane is shown.
class WPKPreferenceClientDisplay
{
public:
    virtual ~WPKPreferenceClientDisplay() = default;
    virtual void preferencesWillDisplayPreferencesClient(WPKPreferenceClient *client) = 0;
    virtual void preferencesDidDisplayPreferencesClient(WPKPreferenceClient *client) = 0;
};

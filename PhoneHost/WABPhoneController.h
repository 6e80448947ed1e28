#pragma once

// The phone host's controller: loads the phone plug-ins, knows which one is
// in use ("WABPhoneCurrentPlugin"), shows the call panel for a contact, and
// finds the contact that owns a phone number.

#include "WCKPerson.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "WABCallPanel.h"
class WABPhonePluginBase;

class WABPhoneController : public QObject
{
    Q_OBJECT
public:
    static WABPhoneController *sharedInstance();
    // The folder the program loads its plug-ins from.
    static QString installedPluginFolder();

    // The contact whose phone numbers hold number (compared by their digits,
    // the last nine when both are that long), else unknownPerson().
    static WCKPersonPtr searchPersonMatchingPhoneNumber(const QString &number);
    static QString searchLabelUidForPerson(const WCKPersonPtr &person, const QString &number);
    // Stands for every caller without a contact; compared by identity.
    static WCKPersonPtr unknownPerson();

    // Loads the phone plug-ins of a folder (those whose metadata says so;
    // other plug-ins are not even loaded); answers how many joined.
    int loadPlugins(const QString &folder);
    bool loadPlugin(const QString &path);
    void addPlugin(WABPhonePluginBase *plugin);
    QList<WABPhonePluginBase *> plugins() const;
    WABPhonePluginBase *pluginWithUniqueId(const QString &uniqueId) const;
    // The chosen plug-in, else the first that can be used, else the first.
    WABPhonePluginBase *currentPlugin() const;
    void setCurrentPlugin(WABPhonePluginBase *plugin);

    // Calls the contact's number with a plug-in (its prefix goes in front).
    bool placeCall(WABPhonePluginBase *plugin, const WCKPersonPtr &person, const QString &labelUid,
                   const QString &number);

    // The call panel for a contact and one of its phone entries; with dial
    // set, the call starts at once.
    WABCallPanel *displayCallPanelWithPerson(const WCKPersonPtr &person, const QString &labelUid, bool dial);
    // The panel on the contact's primary number, dialling at once.
    WABCallPanel *dial(const WCKPersonPtr &person);
    WABCallPanel *callPanel() const { return m_panel; }

    // By name, for callers that only hold a record in a variant.
    Q_INVOKABLE void displayCallPanelWithPerson(const QVariant &person, const QString &labelUid, bool dial);
    Q_INVOKABLE void dial(const QVariant &person);
    Q_INVOKABLE void applicationIsStarting();
    Q_INVOKABLE void applicationIsTerminating();

private:
    WABPhoneController() = default;
    QList<QPointer<WABPhonePluginBase>> m_plugins;
    QPointer<WABCallPanel> m_panel;
};

#pragma once

// The base of every phone plug-in's principal class. The host asks a
// plug-in whether it can be used, for its status and number prefix, and to
// call a contact's number or end the call; the base keeps the call record,
// the contact and the number of the call in progress, and the plug-in's
// preference view with its prefix field.

#include "WCKPerson.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QWidget;
#include "WCMKCoreCall.h"

class WABPhonePluginBase : public QObject
{
    Q_OBJECT
public:
    explicit WABPhonePluginBase(QObject *parent = nullptr);
    ~WABPhonePluginBase() override;

    QString uniqueId() const { return m_uniqueId; }
    QString name() const { return m_name; }
    QIcon icon() const { return m_icon; }

    virtual bool canBeUsed() const = 0;
    virtual QString status() const = 0;
    // Put before every dialled number; never null.
    virtual QString phoneNumberPrefix() const;
    // The base makes the new call record and keeps the contact and the
    // number; overrides call it first.
    virtual void callPerson(const WCKPersonPtr &person, const QString &labelUid, const QString &number);
    virtual void terminateCall();

    WCMKCoreCall *currentCall() const;
    void setCurrentCall(WCMKCoreCall *call);
    WCKPersonPtr calledContact() const { return m_calledContact; }
    void setCalledContact(const WCKPersonPtr &person) { m_calledContact = person; }
    QString dialedNumber() const { return m_dialedNumber; }
    void setDialedNumber(const QString &number) { m_dialedNumber = number; }

    // Preferences: the view (made on first use) holds the prefix field.
    QWidget *preferencesClientView();
    QLineEdit *pluginOutgoingCallPrefix();
    virtual void setupPreferences() { }
    virtual void loadPreferences();
    virtual void savePreferences();

    // Called by the program when it loads the plug-in: the host's
    // controllers become reachable by name and the plug-in joins the host.
    Q_INVOKABLE void registerServices();

protected:
    void setUniqueId(const QString &uniqueId) { m_uniqueId = uniqueId; }
    void setName(const QString &name) { m_name = name; }
    void setIcon(const QIcon &icon) { m_icon = icon; }
    // The user-defaults key of the number prefix.
    void setPrefixDefaultsKey(const QString &key) { m_prefixKey = key; }
    // Plug-ins add their own rows below the prefix field.
    virtual void buildPreferencesView(QWidget *view);

private:
    QString m_uniqueId, m_name, m_prefixKey;
    QIcon m_icon;
    QPointer<WCMKCoreCall> m_currentCall;
    WCKPersonPtr m_calledContact;
    QString m_dialedNumber;
    QPointer<QWidget> m_view;
    QPointer<QLineEdit> m_prefixField;
};

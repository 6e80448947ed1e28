#include "WABPhonePluginBase.h"

#include "WABOutgoingCallController.h"
#include "WABPhoneController.h"

#include "WCMKCoreCall.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

WABPhonePluginBase::WABPhonePluginBase(QObject *parent)
    : QObject(parent)
{
}

WABPhonePluginBase::~WABPhonePluginBase()
{
    delete m_view;
}

QString WABPhonePluginBase::phoneNumberPrefix() const
{
    if (m_prefixKey.isEmpty())
        return QStringLiteral("");
    return platform::UserDefaults::standardUserDefaults().stringForKey(m_prefixKey);
}

void WABPhonePluginBase::callPerson(const WCKPersonPtr &person, const QString &, const QString &number)
{
    m_currentCall = WCMKCoreCall::insertNewCall();
    m_calledContact = person;
    m_dialedNumber = number;
}

void WABPhonePluginBase::terminateCall() { }

WCMKCoreCall *WABPhonePluginBase::currentCall() const { return m_currentCall; }
void WABPhonePluginBase::setCurrentCall(WCMKCoreCall *call) { m_currentCall = call; }

QWidget *WABPhonePluginBase::preferencesClientView()
{
    if (!m_view) {
        m_view = new QWidget;
        auto *form = new QFormLayout(m_view);
        m_prefixField = new QLineEdit;
        m_prefixField->setObjectName(QStringLiteral("pluginOutgoingCallPrefix"));
        form->addRow(tr("Outgoing call prefix:"), m_prefixField);
        buildPreferencesView(m_view);
    }
    return m_view;
}

void WABPhonePluginBase::buildPreferencesView(QWidget *) { }

QLineEdit *WABPhonePluginBase::pluginOutgoingCallPrefix()
{
    preferencesClientView();
    return m_prefixField;
}

void WABPhonePluginBase::loadPreferences()
{
    pluginOutgoingCallPrefix()->setText(phoneNumberPrefix());
}

void WABPhonePluginBase::savePreferences()
{
    if (m_prefixKey.isEmpty())
        return;
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString prefix = pluginOutgoingCallPrefix()->text();
    if (prefix.isEmpty())
        defaults.removeObjectForKey(m_prefixKey);
    else
        defaults.setObject(prefix, m_prefixKey);
}

void WABPhonePluginBase::registerServices()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABPhoneController"),
                                           [] { return WABPhoneController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABOutgoingCallController"),
                                           [] { return WABOutgoingCallController::sharedInstance(); });
    WABPhoneController::sharedInstance()->addPlugin(this);
}

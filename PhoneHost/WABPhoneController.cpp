#include "WABPhoneController.h"

#include "WABCallPanel.h"
#include "WABPhonePluginBase.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

namespace {

const QString kCurrentPluginKey = QStringLiteral("WABPhoneCurrentPlugin");

QString digitsOf(const QString &number)
{
    QString digits;
    for (const QChar c : number)
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
    return digits;
}

// The same line: equal digits, or the same last nine digits when both have
// that many (a national and an international form of one number).
bool sameNumber(const QString &a, const QString &b)
{
    const QString x = digitsOf(a), y = digitsOf(b);
    if (x.isEmpty() || y.isEmpty())
        return false;
    if (x == y)
        return true;
    return x.size() >= 9 && y.size() >= 9 && x.right(9) == y.right(9);
}

std::optional<platform::ABMultiValue> phonesOf(const WCKPersonPtr &person)
{
    if (!person)
        return std::nullopt;
    return platform::ABMultiValue::fromVariant(person->valueForProperty(kWCKPhoneProperty));
}

// Callers by name hold the contact as a record, as a person, or by its
// unique id (a task's follow-up).
WCKPersonPtr personFromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<WCKPersonPtr>())
        return value.value<WCKPersonPtr>();
    if (value.metaType() == QMetaType::fromType<QString>()) {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(value.toString())) : nullptr;
    }
    return std::dynamic_pointer_cast<WCKPerson>(WCKRecordFromVariant(value));
}

} // namespace

WABPhoneController *WABPhoneController::sharedInstance()
{
    static WABPhoneController *instance = new WABPhoneController;
    return instance;
}

QString WABPhoneController::installedPluginFolder()
{
    return platform::InstallLayout::ofRunningProgram().pluginFolder();
}

WCKPersonPtr WABPhoneController::unknownPerson()
{
    static const WCKPersonPtr unknown = WCKPerson::create();
    return unknown;
}

WCKPersonPtr WABPhoneController::searchPersonMatchingPhoneNumber(const QString &number)
{
    if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook()) {
        for (const WCKPersonPtr &person : book->people()) {
            if (!searchLabelUidForPerson(person, number).isEmpty())
                return person;
        }
    }
    return unknownPerson();
}

QString WABPhoneController::searchLabelUidForPerson(const WCKPersonPtr &person, const QString &number)
{
    const auto phones = phonesOf(person);
    if (!phones)
        return {};
    for (int i = 0; i < phones->count(); ++i) {
        if (sameNumber(phones->valueAtIndex(i).toString(), number))
            return phones->identifierAtIndex(i);
    }
    return {};
}

int WABPhoneController::loadPlugins(const QString &folder)
{
    int joined = 0;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
        // The metadata is read without loading the library.
        QPluginLoader probe(entry.absoluteFilePath());
        if (!probe.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("PhonePlugin")).toBool())
            continue;
        if (loadPlugin(entry.absoluteFilePath()))
            ++joined;
    }
    return joined;
}

bool WABPhoneController::loadPlugin(const QString &path)
{
    QPluginLoader loader(path);
    auto *plugin = qobject_cast<WABPhonePluginBase *>(loader.instance());
    if (!plugin) {
        platform::log(QStringLiteral("WABPhoneController: phone plug-in %1 failed loading").arg(path));
        return false;
    }
    addPlugin(plugin);
    return true;
}

void WABPhoneController::addPlugin(WABPhonePluginBase *plugin)
{
    if (!plugin || pluginWithUniqueId(plugin->uniqueId()))
        return;
    m_plugins.append(plugin);
}

QList<WABPhonePluginBase *> WABPhoneController::plugins() const
{
    QList<WABPhonePluginBase *> alive;
    for (const QPointer<WABPhonePluginBase> &plugin : m_plugins)
        if (plugin)
            alive << plugin;
    return alive;
}

WABPhonePluginBase *WABPhoneController::pluginWithUniqueId(const QString &uniqueId) const
{
    for (WABPhonePluginBase *plugin : plugins())
        if (plugin->uniqueId() == uniqueId)
            return plugin;
    return nullptr;
}

WABPhonePluginBase *WABPhoneController::currentPlugin() const
{
    if (WABPhonePluginBase *chosen
        = pluginWithUniqueId(platform::UserDefaults::standardUserDefaults().stringForKey(kCurrentPluginKey)))
        return chosen;
    const QList<WABPhonePluginBase *> all = plugins();
    for (WABPhonePluginBase *plugin : all)
        if (plugin->canBeUsed())
            return plugin;
    return all.value(0);
}

void WABPhoneController::setCurrentPlugin(WABPhonePluginBase *plugin)
{
    if (plugin)
        platform::UserDefaults::standardUserDefaults().setObject(plugin->uniqueId(), kCurrentPluginKey);
}

bool WABPhoneController::placeCall(WABPhonePluginBase *plugin, const WCKPersonPtr &person, const QString &labelUid,
                                   const QString &number)
{
    if (!plugin || number.trimmed().isEmpty() || !plugin->canBeUsed())
        return false;
    plugin->callPerson(person, labelUid, number);
    return true;
}

WABCallPanel *WABPhoneController::displayCallPanelWithPerson(const WCKPersonPtr &person, const QString &labelUid,
                                                            bool dial)
{
    if (!m_panel) {
        m_panel = new WABCallPanel;
        m_panel->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_panel->setCall(person, labelUid, plugins(), currentPlugin());
    m_panel->show();
    m_panel->raise();
    if (dial)
        m_panel->call();
    return m_panel;
}

WABCallPanel *WABPhoneController::dial(const WCKPersonPtr &person)
{
    const auto phones = phonesOf(person);
    return displayCallPanelWithPerson(person, phones ? phones->primaryIdentifier() : QString(), true);
}

void WABPhoneController::displayCallPanelWithPerson(const QVariant &person, const QString &labelUid, bool dial)
{
    if (WCKPersonPtr found = personFromVariant(person))
        displayCallPanelWithPerson(found, labelUid, dial);
}

void WABPhoneController::dial(const QVariant &person)
{
    if (WCKPersonPtr found = personFromVariant(person))
        dial(found);
}

void WABPhoneController::applicationIsStarting()
{
    loadPlugins(installedPluginFolder());
}

void WABPhoneController::applicationIsTerminating()
{
    delete m_panel;
}

#include "WABEnterpriseGroupController.h"

#include "WABGroupWindowController.h"

#include "WABModuleRegistration.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKOrganizationGroup.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QString imageSuffix = QStringLiteral("-Image");

std::unique_ptr<WABEnterpriseGroupController> &sharedStore()
{
    static std::unique_ptr<WABEnterpriseGroupController> store;
    return store;
}

// The root dictionary of a store file: a keyed archive, or a plain property list.
QVariantMap readStoreFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    QString error;
    const QVariant root = platform::KeyedUnarchiver::unarchiveObjectWithData(data, {}, &error);
    if (root.metaType().id() == QMetaType::QVariantMap)
        return root.toMap();
    return platform::PropertyList::read(data).toMap();
}

bool writeStoreFile(const QString &path, const QVariantMap &dictionary)
{
    QString error;
    const QByteArray data = platform::KeyedArchiver::archivedDataWithRootObject(dictionary, platform::PlistFormat::Binary, &error);
    if (data.isEmpty()) {
        platform::log(QStringLiteral("Enterprise groups not archived: %1").arg(error));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

WABEnterpriseGroupController::WABEnterpriseGroupController(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder.isEmpty() ? platform::paths::applicationSupportFolder() : folder)
{
    load();
}

WABEnterpriseGroupController::~WABEnterpriseGroupController() = default;

WABEnterpriseGroupController *WABEnterpriseGroupController::sharedInstance()
{
    std::unique_ptr<WABEnterpriseGroupController> &store = sharedStore();
    if (!store)
        store = std::make_unique<WABEnterpriseGroupController>();
    return store.get();
}

void WABEnterpriseGroupController::setSharedInstance(std::unique_ptr<WABEnterpriseGroupController> store)
{
    sharedStore() = std::move(store);
}

QString WABEnterpriseGroupController::filePath() const { return m_folder + QStringLiteral("/EnterpriseGroup.data"); }

QString WABEnterpriseGroupController::legacyFilePath() const
{
    return m_folder + QStringLiteral("/EnterpriseGroup.plist");
}

QVariantMap WABEnterpriseGroupController::archivableCard(const QVariantMap &card)
{
    QVariantMap out = card;
    for (auto it = out.begin(); it != out.end(); ++it)
        if (auto list = platform::ABMultiValue::fromVariant(it.value()))
            it.value() = list->dictionary();
    return out;
}

QVariantMap WABEnterpriseGroupController::cardFromArchive(const QVariantMap &archived)
{
    QVariantMap out = archived;
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it.value().metaType().id() != QMetaType::QVariantMap)
            continue;
        const QVariantMap value = it.value().toMap();
        if (!value.contains(QStringLiteral("identifiers")) || !value.contains(QStringLiteral("values")))
            continue;
        if (auto list = platform::ABMultiValue::fromDictionary(value))
            it.value() = list->toVariant();
    }
    return out;
}

void WABEnterpriseGroupController::adopt(const QVariantMap &dictionary)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        const QString &uid = it.key();
        if (uid.endsWith(imageSuffix))
            continue;
        const auto group = book ? std::dynamic_pointer_cast<WCKGroup>(book->recordForUniqueId(uid)) : nullptr;
        if (!group) {
            m_unattached.insert(uid, it.value());
            if (dictionary.contains(uid + imageSuffix))
                m_unattached.insert(uid + imageSuffix, dictionary.value(uid + imageSuffix));
            continue;
        }
        auto record = std::make_unique<WCKOrganizationGroup>();
        record->orgContactFromDictionary(cardFromArchive(it.value().toMap()));
        record->setGroupRef(group);
        const QByteArray image = dictionary.value(uid + imageSuffix).toByteArray();
        if (!image.isEmpty())
            record->setImageData(image);
        m_unattached.remove(uid);
        m_unattached.remove(uid + imageSuffix);
        m_groups[uid] = std::move(record);
    }
}

void WABEnterpriseGroupController::load()
{
    const bool hasLegacy = QFile::exists(legacyFilePath());
    if (hasLegacy)
        adopt(readStoreFile(legacyFilePath()));
    // The current file wins over the older one for the same group.
    if (QFile::exists(filePath()))
        adopt(readStoreFile(filePath()));
    if (!hasLegacy)
        return;
    // The older file goes only once the migrated groups are safely in the new one.
    const QVariantMap written = archiveDictionary();
    if (save() && readStoreFile(filePath()).keys() == written.keys())
        QFile::remove(legacyFilePath());
    else
        platform::log(QStringLiteral("***  WARNING  *** error during archiving of Enterprise group datas !"));
}

QVariantMap WABEnterpriseGroupController::archiveDictionary() const
{
    QVariantMap out = m_unattached;
    for (const auto &[uid, record] : m_groups) {
        out.insert(uid, archivableCard(record->orgContactAsDictionary()));
        const QByteArray image = record->imageData();
        if (!image.isEmpty())
            out.insert(uid + imageSuffix, image);
    }
    return out;
}

bool WABEnterpriseGroupController::save() { return writeStoreFile(filePath(), archiveDictionary()); }

std::unique_ptr<WCKOrganizationGroup> WABEnterpriseGroupController::makeNewEnterpriseGroup()
{
    auto record = std::make_unique<WCKOrganizationGroup>();
    record->setGroupRef(std::make_shared<WCKGroup>());
    return record;
}

void WABEnterpriseGroupController::newEnterpriseGroup()
{
    WABGroupWindowController::sharedInstance()->editNewEnterpriseGroup(makeNewEnterpriseGroup());
}

bool WABEnterpriseGroupController::addEnterpriseGroup(std::unique_ptr<WCKOrganizationGroup> group)
{
    Q_ASSERT(group);
    const QString uid = group->uniqueId();
    m_unattached.remove(uid);
    m_unattached.remove(uid + imageSuffix);
    m_groups[uid] = std::move(group);
    return save();
}

void WABEnterpriseGroupController::removeEnterpriseGroupWithUIDGroup(const QString &uid)
{
    m_groups.erase(uid);
    m_unattached.remove(uid);
    m_unattached.remove(uid + imageSuffix);
}

bool WABEnterpriseGroupController::containsGroupUID(const QString &uid) const
{
    return !uid.isEmpty() && m_groups.count(uid) > 0;
}

QList<WCKOrganizationGroup *> WABEnterpriseGroupController::allEnterpriseGroups()
{
    QList<WCKOrganizationGroup *> out;
    for (const auto &entry : m_groups)
        out << entry.second.get();
    return out;
}

WCKOrganizationGroup *WABEnterpriseGroupController::entGroupWithGroupUid(const QString &uid)
{
    const auto it = uid.isEmpty() ? m_groups.end() : m_groups.find(uid);
    return it == m_groups.end() ? nullptr : it->second.get();
}

namespace {

void registerEnterpriseGroups()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABEnterpriseGroupController"),
                                           [] { return WABEnterpriseGroupController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABEnterpriseGroupController, registerEnterpriseGroups)

#include "WABContactTemplateController.h"

#include "WABRegisteredContactTemplate.h"

#include "WABContactCustomLabelModel.h"
#include "WABContactTemplatePane.h"

#include "WABModuleRegistration.h"
#include "WABPaneSupport.h"
#include "WPKIconbarPrefItem.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "WCKGlobals.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

using namespace platform;

namespace {

const QString kDefaultTemplateKey = QStringLiteral("DefaultTemplate");
const QString kChangedNotification = QStringLiteral("WABContactTemplateChangedNotification");

struct FieldGroup {
    const char *identifier;
    const char *displayName;
};

// The field groups in table order.
constexpr FieldGroup kGroups[] = {
    {"withPhonetic", "Phonetic names"}, {"withPrefix", "Prefix"},
    {"withMiddle", "Middle Name"},      {"withSuffix", "Suffix"},
    {"withNickName", "Nick Name"},      {"withJobTitle", "Job Title"},
    {"withDepartments", "Departments"}, {"withRating", "Rating"},
    {"withLastUpdate", "Last Update"},  {"withCompanyId", "Company Id."},
    {"withMaidenName", "Maiden Name"},  {"withPhones", "Phone"},
    {"withEmail", "Email"},             {"withWebPage", "URLs"},
    {"withBirthday", "Birthday"},       {"withDates", "Dates"},
    {"withNames", "Related Names"},     {"withChat", "Instant Messaging"},
    {"withAddresses", "Address"},       {"withCustomFields", "Custom Fields"},
};

QImage iconImage()
{
    // A card with a few ticked lines.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(110, 110, 110));
    painter.setBrush(QColor(250, 248, 240));
    painter.drawRoundedRect(QRectF(3.5, 5.5, 25, 21), 2, 2);
    for (int line = 0; line < 3; ++line) {
        const qreal y = 11 + line * 5;
        painter.setPen(QPen(QColor(60, 140, 60), 1.6));
        painter.drawLine(QPointF(7, y), QPointF(8.5, y + 1.5));
        painter.drawLine(QPointF(8.5, y + 1.5), QPointF(11, y - 1.5));
        painter.setPen(QPen(QColor(150, 150, 150), 1.2));
        painter.drawLine(QPointF(14, y), QPointF(25, y));
    }
    return image;
}

QStringList stringList(const QVariant &value)
{
    QStringList out;
    for (const QVariant &item : value.toList())
        out << item.toString();
    return out;
}

} // namespace

WABContactTemplateController *WABContactTemplateController::sharedInstance()
{
    static WABContactTemplateController *instance = new WABContactTemplateController(defaultFilePath());
    return instance;
}

QString WABContactTemplateController::defaultFilePath()
{
    return QDir(platform::paths::applicationSupportFolder()).filePath(QStringLiteral("contactTemplate.plist"));
}

std::optional<QStringList> WABContactTemplateController::registeredLocalAttributes()
{
    return wabRegisteredContactTemplate();
}

WABContactTemplateController::WABContactTemplateController(const QString &path, QObject *parent)
    : WPKPreferenceClient(parent)
    , m_path(path)
{
    read();
    const auto stored = m_dictionary.constFind(kDefaultTemplateKey);
    m_local = stored != m_dictionary.cend() ? stringList(*stored) : allAttributes();
}

WABContactTemplateController::~WABContactTemplateController() { delete m_pane; }

QStringList WABContactTemplateController::allAttributes()
{
    QStringList out;
    for (const FieldGroup &group : kGroups)
        out << QString::fromLatin1(group.identifier);
    return out;
}

QStringList WABContactTemplateController::allLocalizedAttributes()
{
    QStringList out;
    for (const FieldGroup &group : kGroups)
        out << nv4(group.displayName);
    return out;
}

QStringList WABContactTemplateController::attributesForContactId(const QString &uniqueId) const
{
    const auto own = m_dictionary.constFind(uniqueId);
    // "DefaultTemplate" is no contact's id.
    if (uniqueId.isEmpty() || uniqueId == kDefaultTemplateKey || own == m_dictionary.cend())
        return m_local;
    return stringList(*own);
}

void WABContactTemplateController::setAttributesForContactId(const QStringList &attributes, const QString &uniqueId)
{
    if (uniqueId.isEmpty() || uniqueId == kDefaultTemplateKey)
        return;
    m_dictionary.insert(uniqueId, attributes);
    write();
}

void WABContactTemplateController::suicideReload() { read(); }

void WABContactTemplateController::read()
{
    m_dictionary.clear();
    if (QFileInfo::exists(m_path))
        m_dictionary = platform::PropertyList::readFile(m_path).toMap();
}

void WABContactTemplateController::write()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    platform::PropertyList::writeFile(m_path, m_dictionary, platform::PlistFormat::Xml);
}

void WABContactTemplateController::toggleAttributeAtRow(int row)
{
    const QStringList all = allAttributes();
    if (row < 0 || row >= all.size())
        return;
    const QString &attribute = all.at(row);
    if (!m_local.removeAll(attribute))
        m_local << attribute;
    templateChanged(true);
}

void WABContactTemplateController::allActivated()
{
    m_local = allAttributes();
    templateChanged(true);
}

void WABContactTemplateController::noneActivated()
{
    m_local.clear();
    templateChanged(true);
}

void WABContactTemplateController::defaultsActivated(QObject *)
{
    m_local = allAttributes();
    templateChanged(false);
}

void WABContactTemplateController::templateChanged(bool scrollPreview)
{
    Q_EMIT localAttributesEdited(scrollPreview);
    platform::NotificationCenter::defaultCenter().postNotification(kChangedNotification, this,
                                                                   QVariant::fromValue<QObject *>(this));
}

QList<int> WABContactTemplateController::propertyTags() { return {0, 1, 2, 3, 4, 5, 6}; }

QString WABContactTemplateController::propertyForTag(int tag)
{
    switch (tag) {
    case 1:
        return kABPhoneProperty;
    case 2:
        return kABURLsProperty;
    case 3:
        return QStringLiteral("chat");
    case 4:
        return kABOtherDatesProperty;
    case 5:
        return kWCKCustomFieldProperty;
    case 6:
        return kABRelatedNamesProperty;
    default:
        return kABEmailProperty;
    }
}

void WABContactTemplateController::addLabel(const QString &text, int tag)
{
    if (text.isEmpty())
        return;
    WABContactCustomLabelModel::sharedInstance()->addLabel(text, propertyForTag(tag));
    Q_EMIT labelsEdited();
}

void WABContactTemplateController::setupPreferences()
{
    if (m_item)
        return;
    m_item = WABPaneSupport::makeIconItem(QStringLiteral("Template"), nv4("Contacts"), nv4("Template"), iconImage());
}

WPKIconbarPrefItem *WABContactTemplateController::iconbarPrefItem()
{
    setupPreferences();
    return m_item;
}

WABContactTemplatePane *WABContactTemplateController::pane() const
{
    return static_cast<WABContactTemplatePane *>(m_pane.data());
}

QWidget *WABContactTemplateController::preferencesClientView()
{
    if (!m_pane)
        m_pane = new WABContactTemplatePane(this);
    return m_pane;
}

void WABContactTemplateController::savePreferences()
{
    // The custom-label store saves each label as it is added.
    m_dictionary.insert(kDefaultTemplateKey, m_local);
    write();
}

QUrl WABContactTemplateController::helpURL()
{
    QObject *menus = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMenuController"));
    QUrl url;
    if (menus && menus->metaObject()->indexOfMethod("helpURLForKey(QString)") >= 0)
        QMetaObject::invokeMethod(menus, "helpURLForKey", Qt::DirectConnection, Q_RETURN_ARG(QUrl, url),
                                  Q_ARG(QString, QStringLiteral("3.2_HELP_AB_TEMPLATE")));
    return url;
}

namespace {

void registerContactTemplateController()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactTemplateController"),
                                           [] { return WABContactTemplateController::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABContactTemplateController, registerContactTemplateController)

#include "WABKContactSetRows.h"
#include "WABKStrings.h"

#include "WABKExternalActions.h"
#include "WABKRowArtwork.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"

#include <QMenu>

using namespace platform;

using WABKDetails::Action;

namespace {


qint64 actionIndex(const QString &key)
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(key);
}

} // namespace

// ---- e-mails

WABKSetRowKind WABKEmailsSetRowView::emailKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("emails");
    kind.property = kABEmailProperty;
    kind.actionDefault = QStringLiteral("MailActionIndex");
    kind.defaultLabels = WABKDetails::emailLabels();
    kind.newLabel = kABWorkLabel;
    kind.placeholder = QStringLiteral("no email");
    kind.addTip = QStringLiteral("Add Email Address");
    kind.removeTip = QStringLiteral("Remove Email Address");
    kind.primaryTip = QStringLiteral("Set As Primary Email Address");
    kind.primaryOnTop = true;
    return kind;
}

WABKEmailsSetRowView::WABKEmailsSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(emailKind(), frame, parent)
{
}

bool WABKEmailsSetRowView::checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    Q_UNUSED(row);
    return WABKDetails::emailAcceptableWhileTyping(value.toString());
}

bool WABKEmailsSetRowView::shouldUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    const std::optional<QString> refusal = WABKDetails::emailRefusal(value.toString());
    if (!refusal)
        return true;
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = *refusal;
    request.informativeText = WABKLocalized(QStringLiteral("Please, enter a valid email address."));
    request.buttons = {WABKLocalized(QStringLiteral("OK"))};
    platform::Alert::run(request, row);
    return false;
}

QList<QPair<QString, Action>> WABKEmailsSetRowView::menuItems() const
{
    return {{QStringLiteral("New Email Message"), Action::NewMessage},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QString(), Action::None},
            {QStringLiteral("Copy Email into Clipboard"), Action::Copy}};
}

Action WABKEmailsSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::mailAction(index);
}

void WABKEmailsSetRowView::runAction(Action action, int index)
{
    if (action != Action::NewMessage) {
        WABKSetRowView::runAction(action, index);
        return;
    }
    const QString address = list().valueAtIndex(index).toString();
    // The message editor opens on the new message's template, where it is written.
    if (!address.isEmpty())
        WABKExternalActions::sendMail({address}, actionIndex(kind().actionDefault) == 1, boundPerson(), true);
}

QMenu *WABKEmailsSetRowView::submenuForAction(Action action)
{
    return action == Action::NewMessage ? mailMenu() : nullptr;
}

QMenu *WABKEmailsSetRowView::mailMenu()
{
    if (m_mailMenu)
        return m_mailMenu;
    m_mailMenu = new QMenu(this);
    QAction *without = m_mailMenu->addAction(WABKLocalized(QStringLiteral("Without Template")));
    // The template items send sendMailTo: to the target of the first item.
    without->setProperty("target", QVariant::fromValue<QObject *>(this));
    connect(without, &QAction::triggered, this, [this] { sendMailTo(nullptr); });
    m_mailMenu->addSeparator();
    connect(m_mailMenu, &QMenu::aboutToShow, this, [this] {
        if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection,
                                      Q_ARG(QMenu *, m_mailMenu.data()));
    });
    return m_mailMenu;
}

void WABKEmailsSetRowView::sendMailTo(QObject *sender)
{
    const int index = int(clickedIndex());
    const auto *item = qobject_cast<const QAction *>(sender);
    QObject *chosen = item ? item->data().value<QObject *>() : nullptr;
    if (!chosen) {
        runAction(Action::NewMessage, index);
        return;
    }
    if (index < 0 || index >= list().count())
        return;
    const QString address = list().valueAtIndex(index).toString();
    WABKExternalActions::TemplateMail mail;
    mail.person = boundPerson();
    if (!address.isEmpty())
        mail.addresses = {address};
    mail.templateUniqueId = platform::valueForKey(QVariant::fromValue(chosen), QStringLiteral("uniqueId")).toString();
    WABKExternalActions::sendTemplateMail(mail);
}

// ---- phones

namespace {

WABKSetRowKind phoneKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("phones");
    kind.property = kABPhoneProperty;
    kind.actionDefault = QStringLiteral("PhoneActionIndex");
    kind.defaultLabels = WABKDetails::phoneLabels();
    kind.newLabel = kABWorkLabel;
    kind.ordering = WABKDetails::Ordering::PhoneLabels;
    kind.placeholder = QStringLiteral("no number");
    kind.addTip = QStringLiteral("Add Phone Number");
    kind.removeTip = QStringLiteral("Remove Phone Number");
    kind.primaryTip = QStringLiteral("Set As Primary Phone Number");
    return kind;
}

} // namespace

WABKPhonesSetRowView::WABKPhonesSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(phoneKind(), frame, parent)
{
    // New phone formats show at once.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABPhoneFormattersChangedNotification"), nullptr,
        [this](const platform::Notification &) { refreshView(); });
}

WABKPhonesSetRowView::~WABKPhonesSetRowView()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

bool WABKPhonesSetRowView::checkUpdateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    Q_UNUSED(value);
    Q_UNUSED(row);
    return true;
}

QString WABKPhonesSetRowView::displayText(const QVariant &value) const
{
    return WCKPerson::prettyPrintPhoneNumber(value.toString());
}

QString WABKPhonesSetRowView::plainText(int index) const
{
    return displayText(observedMultiValue().valueAtIndex(index));
}

QList<QPair<QString, Action>> WABKPhonesSetRowView::menuItems() const
{
    return {{QStringLiteral("Dial..."), Action::Dial},
            {QStringLiteral("Fax..."), Action::Fax},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QString(), Action::None},
            {QStringLiteral("Copy Number into Clipboard"), Action::Copy}};
}

Action WABKPhonesSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::phoneAction(index);
}

namespace {

// The plug-in, found by name, that dials or faxes.
QString phoneServiceFor(Action action)
{
    return action == Action::Dial ? QStringLiteral("WABPhoneController") : QStringLiteral("WABFaxController");
}

} // namespace

bool WABKPhonesSetRowView::isActionAvailable(Action action) const
{
    if (action == Action::Dial || action == Action::Fax)
        return platform::ClassRegistry::isRegistered(phoneServiceFor(action));
    return WABKSetRowView::isActionAvailable(action);
}

void WABKPhonesSetRowView::runAction(Action action, int index)
{
    if (action != Action::Dial && action != Action::Fax) {
        WABKSetRowView::runAction(action, index);
        return;
    }
    QObject *controller = platform::ClassRegistry::sharedInstance(phoneServiceFor(action));
    if (!controller || !boundPerson())
        return;
    const QString identifier = observedMultiValue().identifierAtIndex(index);
    // The phone host takes the contact in a variant, as every caller that
    // reaches it by name.
    const QVariant person = QVariant::fromValue(boundPerson());
    if (action == Action::Dial)
        QMetaObject::invokeMethod(controller, "displayCallPanelWithPerson", Qt::DirectConnection,
                                  Q_ARG(QVariant, person), Q_ARG(QString, identifier), Q_ARG(bool, false));
    else
        QMetaObject::invokeMethod(controller, "displayFaxPanelWithPerson", Qt::DirectConnection,
                                  Q_ARG(QVariant, person), Q_ARG(QString, identifier),
                                  Q_ARG(QStringList, QStringList()));
}

// ---- web pages

namespace {

WABKSetRowKind urlKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("urls");
    kind.property = kABURLsProperty;
    kind.actionDefault = QStringLiteral("URLActionIndex");
    kind.defaultLabels = WABKDetails::urlLabels();
    kind.newLabel = kABWorkLabel;
    kind.placeholder = QStringLiteral("no url");
    kind.addTip = QStringLiteral("Add URL");
    kind.removeTip = QStringLiteral("Remove URL");
    kind.primaryTip = QStringLiteral("Set As Primary URL");
    return kind;
}

} // namespace

WABKURLSetRowView::WABKURLSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(urlKind(), frame, parent)
{
}

QString WABKURLSetRowView::plainText(int index) const
{
    return WABKDetails::webPageText(observedMultiValue().valueAtIndex(index).toString()).value_or(QString());
}

QList<QPair<QString, Action>> WABKURLSetRowView::menuItems() const
{
    return {{QStringLiteral("Go to the Web Site"), Action::OpenWebSite},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QString(), Action::None},
            {QStringLiteral("Copy URL into Clipboard"), Action::Copy}};
}

Action WABKURLSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::urlAction(index);
}

void WABKURLSetRowView::runAction(Action action, int index)
{
    if (action != Action::OpenWebSite) {
        WABKSetRowView::runAction(action, index);
        return;
    }
    // Only http, https and mailto open; anything else is refused.
    if (const std::optional<QUrl> url = WABKDetails::webPageUrl(observedMultiValue().valueAtIndex(index).toString()))
        WABKExternalActions::openUrl(*url);
}

// ---- related names

namespace {

WABKSetRowKind namesKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("relatednames");
    kind.property = kABRelatedNamesProperty;
    kind.defaultLabels = WABKDetails::relatedNameLabels();
    kind.newLabel = kABFriendLabel;
    kind.ordering = WABKDetails::Ordering::ByValue;
    kind.placeholder = QStringLiteral("no name");
    kind.addTip = QStringLiteral("Add Related Name");
    kind.removeTip = QStringLiteral("Remove Related Name");
    kind.primaryTip = QStringLiteral("Set As Primary Related Name");
    // Custom labels are recorded with the source, but the menus offer only
    // the fixed labels and those in use.
    kind.usesLabelSource = false;
    return kind;
}

} // namespace

WABKNamesSetRowView::WABKNamesSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(namesKind(), frame, parent)
{
}

QList<QPair<QString, QString>> WABKNamesSetRowView::nameMenuItems(int index) const
{
    QList<QPair<QString, QString>> items;
    const QString name = observedMultiValue().valueAtIndex(index).toString().trimmed();
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!name.isEmpty() && book) {
        for (const WCKPersonPtr &person : book->personsMatchingName(name)) {
            if (!person)
                continue;
            const QString title = person->isCompany() ? person->displayOrgNameWithFullName()
                                                      : person->displayFullNameWithOrgName();
            items.append({title, person->uniqueId()});
        }
    }
    if (items.isEmpty())
        items.append({WABKLocalized(QStringLiteral("No contact found")), QString()});
    return items;
}

void WABKNamesSetRowView::buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos)
{
    if (!row)
        return;
    m_clickedIndex = row->tag();
    if (!m_menu) {
        m_menu = new QMenu(this);
        QFont f = m_menu->font();
        f.setPixelSize(11);
        m_menu->setFont(f);
    }
    m_menu->clear();
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    for (const auto &[title, uniqueId] : nameMenuItems(row->tag())) {
        QAction *item = m_menu->addAction(title);
        item->setEnabled(!uniqueId.isEmpty());
        if (!uniqueId.isEmpty()) {
            const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
            item->setIcon(WABKRowArtwork::contactMenuIcon(person ? person->imageData() : QByteArray()));
        }
        const QString id = uniqueId;
        connect(item, &QAction::triggered, this, [id] { showContact(id); });
    }
    m_menu->popup(globalPos);
}

void WABKNamesSetRowView::showContact(const QString &uniqueId)
{
    if (QObject *controller = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
        QMetaObject::invokeMethod(controller, "openInSeparateWindowWithContactId", Qt::DirectConnection,
                                  Q_ARG(QString, uniqueId));
}

// ---- custom fields

namespace {

WABKSetRowKind customKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("customfields");
    kind.property = kWCKCustomFieldProperty;
    kind.actionDefault = QStringLiteral("CustomFieldActionIndex");
    kind.defaultLabels = {platform::localizedString(QStringLiteral("pet"), QStringLiteral("WABKStrings")),
                          platform::localizedString(QStringLiteral("zodiac sign"), QStringLiteral("WABKStrings"))};
    kind.newLabel = kind.defaultLabels.first();
    kind.ordering = WABKDetails::Ordering::ByLabel;
    kind.placeholder = QStringLiteral("no value");
    kind.addTip = QStringLiteral("Add Custom Value");
    kind.removeTip = QStringLiteral("Remove Custom Value");
    kind.primaryTip = QStringLiteral("Set As Primary Custom Value");
    return kind;
}

} // namespace

WABKCustomValueSetRowView::WABKCustomValueSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(customKind(), frame, parent)
{
}

Action WABKCustomValueSetRowView::actionForIndex(qint64 index) const
{
    return WABKDetails::customFieldAction(index);
}

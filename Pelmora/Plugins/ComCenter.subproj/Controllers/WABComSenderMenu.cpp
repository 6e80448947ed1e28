#include "WABComSenderMenu.h"

#include "WABComDetailsBinding.h"

#include "WABKExternalActions.h"
#include "WABKStrings.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCKPersonCompare.h"
#include "WCMKConstants.h"
#include "WCMKContactSource.h"
#include "WCMKCoreRecord.h"
#include "WCMKDetailsView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>

#include <algorithm>

namespace {

const char *const kMenuName = "WABComSenderMenu";
// The picture of a menu entry is read only from an image of sensible size.
constexpr int kLargestPictureSide = 4096;

WCKPersonPtr personWithId(const QString &uniqueId)
{
    WCKAddressBook *book = uniqueId.isEmpty() ? nullptr : WCKAddressBook::sharedAddressBook();
    return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
}

QImage menuPicture(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kLargestPictureSide || size.height() > kLargestPictureSide)
        return {};
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Asks a controller of the program, found by name, to do something; false
// when the program has no such controller (the contacts module not loaded).
template<class... Args>
bool askProgram(const char *className, const char *method, Args... args)
{
    QObject *controller = platform::ClassRegistry::sharedInstance(QString::fromLatin1(className));
    return controller && QMetaObject::invokeMethod(controller, method, Qt::DirectConnection, args...);
}

} // namespace

WABComSenderMenu::WABComSenderMenu(WCMKDetailsView *view)
    : QObject(view)
    , m_view(view)
{
    setObjectName(QString::fromLatin1(kMenuName));
}

WABComSenderMenu *WABComSenderMenu::attach(WCMKDetailsView *view)
{
    if (!view)
        return nullptr;
    if (WABComSenderMenu *existing = of(view))
        return existing;
    auto *menu = new WABComSenderMenu(view);
    if (auto *value = qobject_cast<WTKRolloverValueButton *>(view->viewForKey(kWCMKEmailSenderProperty))) {
        // A click writes to the sender; the right click opens the menu.
        connect(value, &QAbstractButton::clicked, menu, [menu] { menu->sendMailTo(nullptr); });
        value->setTarget(menu);
        value->setRightAction("buildSenderMenuActivated:");
        if (auto *row = qobject_cast<WTKRolloverLabelRowView *>(value->rowDelegate()); row && row->labelButton())
            connect(row->labelButton(), &QAbstractButton::clicked, menu,
                    [menu, label = row->labelButton()] { menu->buildSenderMenuActivated(label); });
    }
    return menu;
}

WABComSenderMenu *WABComSenderMenu::of(WCMKDetailsView *view)
{
    return view ? view->findChild<WABComSenderMenu *>(QString::fromLatin1(kMenuName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

QVariant WABComSenderMenu::sender() const
{
    WCMKCoreRecord *record = m_view ? m_view->object() : nullptr;
    return record ? record->valueForKey(QStringLiteral("sender")) : QVariant();
}

QString WABComSenderMenu::address() const
{
    const QVariant value = sender();
    return value.isValid() ? platform::valueForKey(value, QStringLiteral("address")).toString() : QString();
}

QString WABComSenderMenu::senderUniqueId() const
{
    return WABComDetailsBinding::senderContactId(sender());
}

QList<WABComSenderMenu::Contact> WABComSenderMenu::contactsWithAddress(const QString &address)
{
    const WCMKContactSource *contacts = WCMKContactSource::shared();
    if (!contacts || address.isEmpty())
        return {};
    struct Found
    {
        Contact entry;
        WCKPersonPtr person;
    };
    std::vector<Found> found;
    for (const QString &id : contacts->personUniqueIds()) {
        const QStringList emails = contacts->emailAddresses(id);
        if (std::none_of(emails.begin(), emails.end(),
                         [&address](const QString &email) { return email.compare(address, Qt::CaseInsensitive) == 0; }))
            continue;
        Found entry{{id, contacts->displayName(id), {}}, personWithId(id)};
        if (entry.person) {
            entry.entry.title = entry.person->isCompany() ? entry.person->displayOrgNameWithFullName()
                                                          : entry.person->displayFullNameWithOrgName();
            entry.entry.picture = menuPicture(entry.person->imageData());
        }
        found.push_back(std::move(entry));
    }
    std::stable_sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.person && b.person)
            return WCKPersonCompareFullName(*a.person, *b.person) < 0;
        return a.entry.title.localeAwareCompare(b.entry.title) < 0;
    });
    QList<Contact> out;
    for (Found &entry : found)
        out << std::move(entry.entry);
    return out;
}

QMenu *WABComSenderMenu::menu()
{
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(m_view);
    QFont font = m_menu->font();
    font.setPointSizeF(11);
    m_menu->setFont(font);

    m_mailMenu = new QMenu(WABKLocalized(QStringLiteral("New Email Message")), m_menu);
    QAction *without = m_mailMenu->addAction(WABKLocalized(QStringLiteral("Without Template")));
    // The program's mail templates send their items to the target of the first item.
    without->setProperty("target", QVariant::fromValue<QObject *>(this));
    connect(without, &QAction::triggered, this, [this] { sendMailTo(nullptr); });
    m_mailMenu->addSeparator();
    connect(m_mailMenu, &QMenu::aboutToShow, this, [this] {
        if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
            QMetaObject::invokeMethod(templates, "menuNeedsUpdate", Qt::DirectConnection,
                                      Q_ARG(QMenu *, m_mailMenu.data()));
    });
    m_menu->addMenu(m_mailMenu);
    connect(m_menu->addAction(WABKLocalized(QStringLiteral("Large Type"))), &QAction::triggered, this,
            &WABComSenderMenu::largeTypeActivated);
    m_menu->addSeparator();
    connect(m_menu->addAction(WABKLocalized(QStringLiteral("Copy Email into Clipboard"))), &QAction::triggered, this,
            &WABComSenderMenu::copyEmailActivated);
    m_menu->addSeparator();
    QAction *card = m_menu->addAction(comString("Show Card"));
    // Without contacts the item creates one; with contacts it opens their list.
    connect(card, &QAction::triggered, this, [this, card] {
        if (!card->menu())
            createCardFromAddressActivated();
    });
    connect(m_menu, &QMenu::aboutToShow, this, &WABComSenderMenu::updateMenu);
    return m_menu;
}

void WABComSenderMenu::updateMenu()
{
    QMenu *top = menu();
    const QList<QAction *> items = top->actions();
    if (items.size() < 6)
        return;
    QAction *card = items.at(5);
    if (QMenu *old = card->menu()) {
        card->setMenu(nullptr);
        old->deleteLater();
    }
    const QList<Contact> contacts = contactsWithAddress(address());
    if (contacts.isEmpty()) {
        card->setText(comString("Create Contact from Address..."));
        return;
    }
    card->setText(comString("Show Card"));
    auto *list = new QMenu(top);
    for (const Contact &contact : contacts) {
        QAction *entry = list->addAction(contact.title);
        if (!contact.picture.isNull())
            entry->setIcon(QIcon(QPixmap::fromImage(contact.picture)));
        entry->setData(contact.uniqueId);
        connect(entry, &QAction::triggered, this, [this, id = contact.uniqueId] { showCardActivated(id); });
    }
    card->setMenu(list);
}

void WABComSenderMenu::popUp(const QPoint &globalPosition)
{
    menu()->popup(globalPosition);
}

void WABComSenderMenu::buildSenderMenuActivated(QObject *)
{
    popUp(QCursor::pos());
}

void WABComSenderMenu::sendMailTo(QObject *sender)
{
    const auto *item = qobject_cast<const QAction *>(sender);
    QObject *chosen = item ? item->data().value<QObject *>() : nullptr;
    const QString to = address();
    if (!chosen) {
        const bool editor = platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("MailActionIndex")) == 1;
        WABKExternalActions::sendMail(to.isEmpty() ? QStringList() : QStringList{to}, editor);
        return;
    }
    WABKExternalActions::TemplateMail mail;
    mail.person = personWithId(senderUniqueId());
    if (!to.isEmpty())
        mail.addresses = {to};
    mail.templateUniqueId = platform::valueForKey(QVariant::fromValue(chosen), QStringLiteral("uniqueId")).toString();
    WABKExternalActions::sendTemplateMail(mail);
}

void WABComSenderMenu::largeTypeActivated()
{
    askProgram("WABContactController", "displayText", Q_ARG(QString, address()));
}

void WABComSenderMenu::copyEmailActivated()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(address());
}

void WABComSenderMenu::showCardActivated(const QString &contactUniqueId)
{
    askProgram("WABContactLocalWindowController", "openInSeparateWindowWithContactId", Q_ARG(QString, contactUniqueId));
}

void WABComSenderMenu::createCardFromAddressActivated()
{
    // A new person takes no value before it is in the book: it is made with
    // the address already in it.
    QVariantMap values;
    if (const QString to = address(); !to.isEmpty()) {
        platform::ABMutableMultiValue emails;
        emails.addValue(to, platform::kABEmailWorkLabel);
        values.insert(platform::kABEmailProperty, emails.toVariant());
    }
    const WCKPersonPtr person = values.isEmpty() ? WCKPerson::create() : WCKPerson::personFromDictionary(values);
    askProgram("WABAddressBookController", "addContactWithContact", Q_ARG(WCKPersonPtr, person));
}

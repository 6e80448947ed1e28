#include "WABContactLocalWindowController.h"

#include "WABAddressBookController.h"
#include "WABAddressBookDetailsViewController.h"
#include "WABAddressBookDocumentDelegate.h"
#include "WABApplication.h"
#include "WABContactCustomLabelModel.h"
#include "WABContactKeynote.h"
#include "WABContactLocalKeyNoteController.h"
#include "WABKDetailsView.h"
#include "WCKAddressBook.h"

#include "platform/foundation/ClassRegistry.h"

#include <QCoreApplication>
#include <QMutex>

WABContactLocalWindowController *WABContactLocalWindowController::sharedInstance()
{
    static QMutex lock;
    static WABContactLocalWindowController *instance = nullptr;
    QMutexLocker locker(&lock);
    if (!instance)
        instance = new WABContactLocalWindowController(qApp);
    return instance;
}

namespace {
const bool registered = [] {
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"),
                                           [] { return WABContactLocalWindowController::sharedInstance(); });
    return true;
}();
} // namespace

WABContactLocalWindowController::WABContactLocalWindowController(QObject *parent)
    : WABContactWindowController(parent)
{
    // The program's own quit, with its whole sequence.
    setTerminator([] { WABApplication::requestQuit(); });
}

WABKContactDocumentProtocol *WABContactLocalWindowController::defaultDocumentDelegate() const
{
    return m_delegate ? m_delegate : WABAddressBookDocumentDelegate::sharedInstance();
}

QString WABContactLocalWindowController::normalizedContactId(const QString &uniqueId)
{
    if (uniqueId.contains(QLatin1String(":ABPerson")))
        return uniqueId;
    return uniqueId + QStringLiteral(":ABPerson");
}

std::unique_ptr<WABContactKeynote> WABContactLocalWindowController::createKeynoteController(const Options &options)
{
    // No outside map plug-in folder: the card's map pane uses the program's own.
    auto card = std::make_unique<WABContactLocalKeyNoteController>(QString(), options.readOnly);
    card->setLabelDataSource(WABContactCustomLabelModel::sharedInstance());
    return std::make_unique<WABContactKeynote>(std::move(card));
}

WCKPersonPtr WABContactLocalWindowController::contactForUniqueId(const QString &uniqueId) const
{
    // The store's own record, the one the contact list shows and saves.
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    return book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
}

void WABContactLocalWindowController::openInSeparateWindowWithContactId(const QString &uniqueId)
{
    const WCKPersonPtr contact = contactForUniqueId(normalizedContactId(uniqueId));
    if (!contact)
        return;
    WABContactWindowController::openInSeparateWindowWithContact(
        contact, Options{false, false, WABAddressBookDocumentDelegate::localOrigin(),
                         imageNamed(QStringLiteral("smallAB")), defaultDocumentDelegate(), std::nullopt});
}

void WABContactLocalWindowController::editInSeparateWindowWithContactId(const QString &uniqueId)
{
    if (const WCKPersonPtr contact = contactForUniqueId(normalizedContactId(uniqueId)))
        editInSeparateWindowWithContact(contact);
}

void WABContactLocalWindowController::openInSeparateWindowWithContact(const WCKPersonPtr &contact)
{
    WABContactWindowController::openInSeparateWindowWithContact(contact, WABAddressBookDocumentDelegate::localOrigin(),
                                                                imageNamed(QStringLiteral("smallAB")),
                                                                defaultDocumentDelegate());
}

void WABContactLocalWindowController::editInSeparateWindowWithContact(const WCKPersonPtr &contact)
{
    if (!contact)
        return;
    // The list's quick edit of this very contact ends (and saves) first.
    if (WABAddressBookController *list = WABAddressBookController::sharedInstance()) {
        WABAddressBookDetailsViewController *details = list->detailsViewController();
        if (details && details->owner() && details->owner()->uniqueId() == contact->uniqueId())
            details->finishEditing();
    }
    WABContactWindowController::editInSeparateWindowWithContact(contact, WABAddressBookDocumentDelegate::localOrigin(),
                                                                imageNamed(QStringLiteral("smallAB")),
                                                                defaultDocumentDelegate());
}

void WABContactLocalWindowController::openInSeparateWindow(const QList<WCKPersonPtr> &contacts)
{
    WABContactWindowController::openInSeparateWindow(contacts, WABAddressBookDocumentDelegate::localOrigin(),
                                                     imageNamed(QStringLiteral("smallAB")), defaultDocumentDelegate());
}

void WABContactLocalWindowController::editInSeparateWindow(const QList<WCKPersonPtr> &contacts)
{
    for (const WCKPersonPtr &contact : contacts)
        editInSeparateWindowWithContact(contact);
}

void WABContactLocalWindowController::openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts,
                                                                   const QString &origin,
                                                                   const QStringList &templateAttributes)
{
    openInSeparateReadOnlyWindow(contacts, origin, imageNamed(QStringLiteral("smallAB")), templateAttributes);
}

void WABContactLocalWindowController::openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts,
                                                                   const QString &origin, const QImage &image,
                                                                   const QStringList &templateAttributes)
{
    WABContactWindowController::openInSeparateReadOnlyWindow(contacts, origin, image, defaultDocumentDelegate(),
                                                             templateAttributes);
}

void WABContactLocalWindowController::openInSeparateReadOnlyWindowWithContact(const WCKPersonPtr &contact,
                                                                              const QString &origin)
{
    openInSeparateReadOnlyWindowWithContact(contact, origin, QImage());
}

void WABContactLocalWindowController::openInSeparateReadOnlyWindowWithContact(const WCKPersonPtr &contact,
                                                                              const QString &origin, const QImage &image)
{
    WABContactWindowController::openInSeparateReadOnlyWindowWithContact(
        contact, origin, image.isNull() ? imageNamed(QStringLiteral("smallAB")) : image, defaultDocumentDelegate());
}

#pragma once

#include "WABContactWindowController.h"

// The windows of the user's own contacts: every part of the program that
// shows a contact in a window of its own reaches it by the class name
// "WABContactLocalWindowController". Each window is the contacts module's
// card (with its Activities pane) over the custom labels, and saves through
// the contact list unless the caller names another document delegate.
class WABContactLocalWindowController : public WABContactWindowController
{
    Q_OBJECT
public:
    static WABContactLocalWindowController *sharedInstance();
    explicit WABContactLocalWindowController(QObject *parent = nullptr);

    // The delegate of windows opened without one (the contact list's unless set; tests).
    void setDefaultDocumentDelegate(WABKContactDocumentProtocol *delegate) { m_delegate = delegate; }
    WABKContactDocumentProtocol *defaultDocumentDelegate() const;

    // An id without ":ABPerson" gets it appended.
    static QString normalizedContactId(const QString &uniqueId);

    using WABContactWindowController::editInSeparateWindow;
    using WABContactWindowController::editInSeparateWindowWithContact;
    using WABContactWindowController::openInSeparateReadOnlyWindow;
    using WABContactWindowController::openInSeparateWindow;
    using WABContactWindowController::openInSeparateWindowWithContact;

    // By unique id; an id naming no contact does nothing.
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &uniqueId);
    Q_INVOKABLE void editInSeparateWindowWithContactId(const QString &uniqueId);
    Q_INVOKABLE void openInSeparateWindowWithContact(const WCKPersonPtr &contact);
    // Ends the list's quick edit of the same contact first, so that only one
    // editor works on it.
    Q_INVOKABLE void editInSeparateWindowWithContact(const WCKPersonPtr &contact);
    Q_INVOKABLE void openInSeparateWindow(const QList<WCKPersonPtr> &contacts);
    Q_INVOKABLE void editInSeparateWindow(const QList<WCKPersonPtr> &contacts);
    // Read-only cards with an origin line, showing the given rows only.
    Q_INVOKABLE void openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts, const QString &origin,
                                                  const QStringList &templateAttributes);
    // The same with the image of the origin (another source's own icon).
    Q_INVOKABLE void openInSeparateReadOnlyWindow(const QList<WCKPersonPtr> &contacts, const QString &origin,
                                                  const QImage &image, const QStringList &templateAttributes);
    // A read-only card with an origin line and the origin's image (the
    // address book's own without one).
    Q_INVOKABLE void openInSeparateReadOnlyWindowWithContact(const WCKPersonPtr &contact, const QString &origin);
    Q_INVOKABLE void openInSeparateReadOnlyWindowWithContact(const WCKPersonPtr &contact, const QString &origin,
                                                             const QImage &image);

    Q_INVOKABLE bool closeAllWindows() { return WABContactWindowController::closeAllWindows(); }
    Q_INVOKABLE void closeAllEditedWindows() { WABContactWindowController::closeAllEditedWindows(); }
    Q_INVOKABLE void showActivitiesForContacts(const QList<WCKPersonPtr> &contacts)
    {
        WABContactWindowController::showActivitiesForContacts(contacts);
    }

protected:
    std::unique_ptr<WABContactKeynote> createKeynoteController(const Options &options) override;
    WCKPersonPtr contactForUniqueId(const QString &uniqueId) const override;

private:
    WABKContactDocumentProtocol *m_delegate = nullptr;
};

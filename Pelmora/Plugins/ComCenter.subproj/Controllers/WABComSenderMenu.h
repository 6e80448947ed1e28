#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QMenu;
class QPoint;
class WCMKDetailsView;

// The action menu of an e-mail's sender in the details pane and the record
// cards: "New Email Message" (with the mail templates in a submenu), "Large
// Type", "Copy Email into Clipboard", and "Show Card" with the contacts that
// own the address, or "Create Contact from Address..." when none does. A click
// on the sender writes a new message to it; a right click or a click on the
// row's label opens the menu. The sender is read from the shown record each
// time, so one menu serves every record the inspector shows.
class WABComSenderMenu : public QObject
{
    Q_OBJECT

public:
    // A contact owning the sender's address, as its "Show Card" entry shows it.
    struct Contact
    {
        QString uniqueId;
        QString title; // company first for a contact shown as a company
        QImage picture; // 16 x 16, null when it has none or it cannot be read
    };

    // Hooks the menu to the sender row of the inspector (which owns it).
    static WABComSenderMenu *attach(WCMKDetailsView *view);
    // The menu attached to the inspector, if any.
    static WABComSenderMenu *of(WCMKDetailsView *view);

    // The contacts whose e-mail equals the address ignoring case, by full name.
    static QList<Contact> contactsWithAddress(const QString &address);

    // The shown e-mail's sender address and its contact's unique id (empty
    // when the inspector shows no e-mail or the sender has none).
    QString address() const;
    QString senderUniqueId() const;

    // The menu, built at first use; updated for the sender before it opens.
    QMenu *menu();
    void updateMenu();
    void popUp(const QPoint &globalPosition);

    // Actions (items of the menu call them; tests too).
    // A template item (its data the template) opens the composition window
    // on the template for the sender; anything else writes a message without
    // template, in the message editor when "MailActionIndex" is 1, else in
    // the mail program.
    Q_INVOKABLE void sendMailTo(QObject *sender);
    Q_INVOKABLE void buildSenderMenuActivated(QObject *sender);
    void largeTypeActivated();
    void copyEmailActivated();
    void showCardActivated(const QString &contactUniqueId);
    void createCardFromAddressActivated();

private:
    explicit WABComSenderMenu(WCMKDetailsView *view);
    QVariant sender() const;

    QPointer<WCMKDetailsView> m_view;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_mailMenu;
};

#pragma once

// The doors the contact rows open to the rest of the desktop: addresses
// opened by the desktop's handlers, mail handed to the mail program or the
// message editor. Each is a replaceable function so tests see what would
// have opened instead of opening it.

#include "WCKPerson.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class WCMKEmail;

namespace WABKExternalActions {

using UrlOpener = std::function<bool(const QUrl &)>;
// recipients: the clicked addresses; openEditor: the message editor (else
// the mail program).
using MailSender = std::function<bool(const QStringList &addresses, bool openEditor)>;

// A message from a template: the composition window opens for the person
// (at the chosen addresses, or the primary one when none is given) and
// shows the template. A template of the store is named by its unique id; a
// template read from a file comes as its template dictionary.
struct TemplateMail {
    WCKPersonPtr person;
    QList<WCKPersonPtr> people; // several contacts, each at its primary address
    QStringList addresses;
    QString templateUniqueId;
    const WCMKEmail *email = nullptr; // the message read from a template file
    QVariantMap templateDictionary;   // that file's template
};
using TemplateMailSender = std::function<bool(const TemplateMail &mail)>;

bool openUrl(const QUrl &url);
// A message without template to the addresses; in the editor, a person
// given is the recipient's contact (its values fill the merge keys), and
// editTemplate opens the editor on its template, ready to be written.
bool sendMail(const QStringList &addresses, bool openEditor, const WCKPersonPtr &person = nullptr,
              bool editTemplate = false);
bool sendTemplateMail(const TemplateMail &mail);
// A message to the contacts from the menu item chosen: a template item (its
// data the template) opens the composition window on the template, each
// contact a recipient of its own; any other item writes without template,
// in the message editor when "MailActionIndex" is 1, else in the mail
// program at the primary addresses (no contact, or none with an address:
// a message without recipients). False when no message could be opened.
bool sendMailToContacts(const QList<WCKPersonPtr> &people, const QObject *item);

// The phone commands of a contact list, handed to the phone controller
// found by name. Large type shows the number through the phone controller
// when it shows numbers itself, else in the contacts module's big-type
// window; dialling calls the contact's primary number. False when the
// number is empty, the contact none, or nobody took the command.
bool showNumberInLargeType(const QString &number);
bool dialContact(const WCKPersonPtr &person);

// Empty functions restore the desktop's.
void setUrlOpener(UrlOpener opener);
void setMailSender(MailSender sender);
void setTemplateMailSender(TemplateMailSender sender);

} // namespace WABKExternalActions

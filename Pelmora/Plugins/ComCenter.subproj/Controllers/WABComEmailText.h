#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

class QTextDocument;

// The text of an e-mail record for the details pane, read from its message
// file: a Maildir file, or an ".emlx" file (a first line holding the
// message's length in bytes, the raw message, then a property list).
namespace WABComEmailText {

struct Result
{
    bool ok = false;
    QString text;          // the readable text (a lone HTML part flattened)
    bool htmlOnly = false; // the message has no plain text part
    // The message is one HTML part: the pane offers to show it in the mail
    // application instead of a text of its own.
    bool singleHtmlPart = false;
    // The message has an HTML part: its plain part is what is read.
    bool hasHtml = false;
    QString error;
};

Result readFile(const QString &path);
// The line offered in the place of an e-mail of one HTML part, which opens
// the message in the mail application.
QString showInMailText();
// The message of the file prepared for reading: every part converted (HTML
// part of an alternative, attachments as pictures with their names), quoted
// lines coloured by level, attachments moved to where the text names them,
// web and mail addresses made links. Nothing on failure, with the reason.
std::unique_ptr<QTextDocument> readDocument(const QString &path, QString *error);
// A plain text prepared for reading the same way (the plain part of a
// message that also has HTML).
std::unique_ptr<QTextDocument> plainDocument(const QString &text);
// Quoted lines coloured by level, attachments moved to where the text names
// them, web and mail addresses made links.
void prepareForReading(QTextDocument &document);
// The message bytes of an ".emlx" file's content: the count is in bytes and
// must be digits only; a count past the end, or no first line, is refused.
bool emlxMessageBytes(const QByteArray &content, QByteArray *message, QString *error);

// A "mailto:" URL for an address that is one plain address, percent-encoded;
// an invalid URL for anything else.
QUrl mailtoUrl(const QString &address);

} // namespace WABComEmailText

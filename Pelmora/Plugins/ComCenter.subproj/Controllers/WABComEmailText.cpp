#include "WABComEmailText.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/mail/MailMessage.h"
#include "platform/ui/InertTextDocument.h"
#include "platform/mail/MessageFile.h"

#include "WMEKMessageText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace WABComEmailText {

bool emlxMessageBytes(const QByteArray &content, QByteArray *message, QString *error)
{
    const qsizetype lineEnd = content.indexOf('\n');
    if (lineEnd < 0) {
        *error = QStringLiteral("no length line");
        return false;
    }
    const QByteArray count = content.left(lineEnd).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    if (!digits.match(QString::fromLatin1(count)).hasMatch()) {
        *error = QStringLiteral("the length line holds no length");
        return false;
    }
    const qint64 length = count.toLongLong();
    const qsizetype start = lineEnd + 1;
    if (length <= 0 || length > content.size() - start) {
        *error = QStringLiteral("the length runs past the end of the file");
        return false;
    }
    *message = content.mid(start, qsizetype(length));
    return true;
}

namespace {

// The raw message bytes of a message file (Maildir or ".emlx").
bool readMessageBytes(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        *error = QStringLiteral("email file cannot be found at path:%1").arg(path);
        return false;
    }
    if (info.size() > platform::MailMessage::MaximumFileSize) {
        *error = QStringLiteral("the message file is too large");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray content = file.readAll();
    *bytes = content;
    return !platform::MessageFile::isEmlxFileName(info.fileName()) || emlxMessageBytes(content, bytes, error);
}

} // namespace

Result readFile(const QString &path)
{
    Result result;
    QByteArray bytes;
    if (!readMessageBytes(path, &bytes, &result.error))
        return result;
    QString error;
    const platform::MailMessage message = platform::MailMessage::fromBytes(bytes, QFileInfo(path).fileName(), &error);
    if (!message.isValid()) {
        result.error = error;
        return result;
    }
    result.ok = true;
    result.text = message.textBody();
    bool hasPlain = false;
    bool hasHtml = false;
    for (const platform::MailPart &part : message.parts()) {
        if (part.isAttachment)
            continue;
        hasPlain = hasPlain || part.mimeType == QLatin1String("text/plain");
        hasHtml = hasHtml || part.mimeType == QLatin1String("text/html");
    }
    if (message.parts().isEmpty())
        hasPlain = message.mimeType().isEmpty() || message.mimeType() == QLatin1String("text/plain");
    result.htmlOnly = hasHtml && !hasPlain;
    result.singleHtmlPart = message.mimeType() == QLatin1String("text/html");
    result.hasHtml = hasHtml || result.singleHtmlPart;
    return result;
}

QString showInMailText()
{
    return platform::localizedString(QStringLiteral("Show the email in Apple Mail"), QStringLiteral("WCMKStrings"));
}

void prepareForReading(QTextDocument &document)
{
    WMEKMessageText::quote(document);
    WMEKMessageText::format(document);
    WMEKMessageText::highlightAndActivateURL(document);
}

std::unique_ptr<QTextDocument> readDocument(const QString &path, QString *error)
{
    QByteArray bytes;
    if (!readMessageBytes(path, &bytes, error))
        return nullptr;
    std::unique_ptr<QTextDocument> document = WMEKMessageText::documentFromMessage(bytes);
    prepareForReading(*document);
    return document;
}

std::unique_ptr<QTextDocument> plainDocument(const QString &text)
{
    std::unique_ptr<QTextDocument> document = std::make_unique<platform::InertTextDocument>();
    document->setPlainText(text);
    prepareForReading(*document);
    return document;
}

QUrl mailtoUrl(const QString &address)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
    const QString trimmed = address.trimmed();
    if (trimmed.size() > 320 || !plain.match(trimmed).hasMatch())
        return {};
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(trimmed, "@")));
}

} // namespace WABComEmailText

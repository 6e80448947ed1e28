// Maildir and .emlx message files: the first byte picks the file's name (a
// Maildir name with flags, or an .emlx name), the rest is the file. A message
// read must have a consistent part tree within the limits, and a Maildir file
// must read as its bytes do.

#include "FuzzSupport.h"

#include "platform/mail/MailMessage.h"

#include <QFile>
#include <QTemporaryDir>

using namespace platform;

namespace {

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    return dir;
}

const char *const kNames[] = { "1700000000.M1P2.host:2,S", "1700000000.M2P3.host:2,FRT",
    "1700000000.M3P4.host", "42.emlx", "7.partial.emlx" };

void checkParts(const MailMessage &message)
{
    const QList<MailPart> parts = message.parts();
    fuzz::check(parts.size() <= MailMessage::MaximumParts, "more parts than the limit");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const MailPart &part = parts.at(i);
        fuzz::check(part.depth >= 0 && part.depth <= MailMessage::MaximumDepth,
            "a part lies deeper than the limit", [&] { return QString::number(part.depth); });
        fuzz::check(part.parent >= -1 && part.parent < i, "a part's parent does not come before it");
        if (part.parent >= 0) {
            fuzz::check(parts.at(part.parent).isMultipart(), "a part's parent is not a multipart");
            fuzz::check(
                parts.at(part.parent).depth == part.depth - 1, "a part's depth is not its parent's + 1");
        } else {
            fuzz::check(part.depth == 0, "a top part is not at depth 0");
        }
    }
    for (int index : message.calendarPartIndices())
        fuzz::check(index >= 0 && index < parts.size() && parts.at(index).isCalendar(),
            "a calendar index names no calendar part");
}

bool sameMessage(const MailMessage &a, const MailMessage &b)
{
    if (a.parts().size() != b.parts().size())
        return false;
    for (qsizetype i = 0; i < a.parts().size(); ++i)
        if (a.parts().at(i).mimeType != b.parts().at(i).mimeType
            || a.parts().at(i).text != b.parts().at(i).text)
            return false;
    return a.isValid() == b.isValid() && a.messageId() == b.messageId() && a.subject() == b.subject()
        && a.date() == b.date() && a.from() == b.from() && a.to() == b.to() && a.cc() == b.cc()
        && a.textBody() == b.textBody() && a.uniqueId() == b.uniqueId() && a.flags() == b.flags();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 256 * 1024)
        return 0;
    const QString name = QString::fromLatin1(kNames[data[0] % std::size(kNames)]);
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::fail("cannot write the input file");
    file.close();

    QString error;
    const MailMessage message = MailMessage::fromFile(path, &error);
    if (!message.isValid()) {
        fuzz::check(!error.isEmpty(), "a refused message gives no reason");
        return 0;
    }
    checkParts(message);
    message.senderAddress();
    message.recipientAddresses();
    message.mimeType();
    if (!name.endsWith(QLatin1String(".emlx")))
        fuzz::check(sameMessage(MailMessage::fromBytes(bytes, name), message),
            "a Maildir file reads otherwise than its bytes");
    return 0;
}

#include "platform/mail/MessageFile.h"

#include "platform/mail/MailShared_p.h"

namespace platform {

namespace {

struct FlagLetter
{
    char letter;
    MailMessage::Flag flag;
};

// ASCII order, as Maildir writers keep them.
constexpr FlagLetter FlagLetters[] = {
    {'D', MailMessage::Draft},   {'F', MailMessage::Flagged}, {'P', MailMessage::Passed},
    {'R', MailMessage::Replied}, {'S', MailMessage::Seen},    {'T', MailMessage::Trashed},
};

} // namespace

bool MessageFile::isEmlxFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".emlx"), Qt::CaseInsensitive);
}

bool MessageFile::isMessageFileName(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        return false;
    if (isEmlxFileName(fileName) && fileName.contains(QLatin1String(".empty.")))
        return false;
    return true;
}

QString MessageFile::uniqueIdForFileName(const QString &fileName)
{
    if (isEmlxFileName(fileName))
        return fileName.left(fileName.size() - 5);
    const qsizetype info = fileName.lastIndexOf(MaildirInfoSeparator);
    return info < 0 ? fileName : fileName.left(info);
}

MailMessage::Flags MessageFile::flagsForFileName(const QString &fileName)
{
    MailMessage::Flags flags;
    if (isEmlxFileName(fileName))
        return flags;
    const qsizetype info = fileName.lastIndexOf(MaildirInfoSeparator);
    if (info < 0)
        return flags;
    for (qsizetype i = info + MaildirInfoSeparator.size(); i < fileName.size(); ++i) {
        for (const FlagLetter &f : FlagLetters) {
            if (fileName.at(i) == QLatin1Char(f.letter))
                flags |= f.flag;
        }
    }
    return flags;
}

QString MessageFile::fileNameWithFlags(const QString &fileName, MailMessage::Flags flags)
{
    if (isEmlxFileName(fileName))
        return fileName;
    const qsizetype info = fileName.lastIndexOf(MaildirInfoSeparator);
    // Letters we do not know (lower-case keywords of some clients) are kept.
    QString kept;
    if (info >= 0) {
        for (qsizetype i = info + MaildirInfoSeparator.size(); i < fileName.size(); ++i) {
            const QChar c = fileName.at(i);
            bool known = false;
            for (const FlagLetter &f : FlagLetters)
                known = known || c == QLatin1Char(f.letter);
            if (!known)
                kept += c;
        }
    }
    QString letters;
    for (const FlagLetter &f : FlagLetters) {
        if (flags & f.flag)
            letters += QLatin1Char(f.letter);
    }
    letters += kept;
    std::sort(letters.begin(), letters.end());
    return uniqueIdForFileName(fileName) + MaildirInfoSeparator + letters;
}

} // namespace platform

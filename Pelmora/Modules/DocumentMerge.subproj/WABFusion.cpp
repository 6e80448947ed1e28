#include "WABFusion.h"

#include "WABMergeNaming.h"
#include "WABMergeXml.h"
#include "WABMergedDocumentRecords.h"
#include "WCKPersonMergeKeys.h"

#include "WABAttachmentManager.h"
#include "WABAttachmentModel.h"
#include "WCKAddressBook.h"

#include "platform/zip/ZipArchive.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QProgressBar>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

namespace {

constexpr qint64 maximumRtfSize = 64 * 1024 * 1024;
constexpr qint64 maximumPackageSize = 256 * 1024 * 1024;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A template whose text cannot be had: the report's sentence, then why.
void setNoTextError(QString *error, const QString &sentence, const QString &why)
{
    setError(error, sentence + QLatin1Char('\n') + why);
}

QString noPackageText() { return nv4("Result of file uncompression is nil"); }
QString noRtfText() { return QStringLiteral("Result of file copy is nil"); }

// The merged document, written once: beside its place, then moved there
// whole, so no half-written document is ever seen there.
bool writeMergedPackage(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.merge-XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
        || !file.rename(path))
        return false;
    // Moved, it is the document: no longer removed with the temporary.
    file.setAutoRemove(false);
    return true;
}

// The text of a plain text file (UTF-8, else Latin-1); nothing for bytes
// that are no text (a NUL among them).
std::optional<QString> plainText(const QByteArray &bytes)
{
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Plain text as an RTF document: its characters escaped (a key's braces
// too, which the merge reads in that form), one paragraph a line.
QString rtfDocumentOfPlainText(const QString &plain)
{
    QString body = WCKPersonMerge::rtfEscaped(plain);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QStringLiteral("\\par\n"));
    return QStringLiteral("{\\rtf1\\ansi\\deff0 ") + body + QLatin1Char('}');
}

} // namespace

std::optional<QString> WABFusion::valueForKey(const QString &key, const WCKPerson *contact) const
{
    const QString merged = WCKPersonMerge::mergeTemplate(key, contact, m_me.get());
    if (merged == key)
        return std::nullopt;
    return merged;
}

qint64 WABFusion::createMergedFilesForTemplateMenuItem(const WABMergeTemplateList::Entry &item,
                                                       const QList<WCKPersonPtr> &contacts,
                                                       const QString &destination, QProgressBar *progressBar,
                                                       const QVariantMap &options)
{
    ListRun how;
    how.extension = documentExtension();
    how.poster = this;
    how.beforeContact = [this](const WCKPerson &, qsizetype) {
        // The "${me.…}" keys read the user's own card as it is now.
        if (WCKAddressBook *book = WCKAddressBook::sharedAddressBook())
            setMe(book->me());
    };
    return mergeList(item, contacts, destination, progressBar, options, how, &m_createdFiles, &m_lastError);
}

qint64 WABFusion::mergeList(const WABMergeTemplateList::Entry &item, const QList<WCKPersonPtr> &contacts,
                            const QString &destination, QProgressBar *progressBar, const QVariantMap &options,
                            const ListRun &how, QStringList *createdFiles, QString *error)
{
    createdFiles->clear();
    error->clear();
    const qsizetype count = contacts.size();
    if (progressBar) {
        progressBar->setRange(0, int(count) + 2);
        progressBar->setValue(1);
    }
    if (!QFileInfo(item.file).isFile()) {
        *error = QStringLiteral("The template \"%1\" cannot be found.").arg(item.file);
        return ListTemplateMissing;
    }
    const bool attach = options.value(QStringLiteral("attachMergedDocument")).toBool();
    const bool record = options.value(QStringLiteral("createCommunication")).toBool();
    WABAttachmentModel *attachments = attach ? WABAttachmentModel::sharedInstance() : nullptr;
    // One stamp names every document of the run.
    const QDateTime stamp = QDateTime::currentDateTime();
    setFilePath(item.file);

    qint64 result = ListMerged;
    for (qsizetype i = 0; i < count; ++i) {
        const WCKPerson &contact = *contacts.at(i);
        if (progressBar)
            progressBar->setValue(int(i) + 1);
        if (how.beforeContact)
            how.beforeContact(contact, i);
        setSelectedPath(WABMergeNaming::outputPath(destination, how.chosenName, how.extension, stamp, {},
                                                   how.firstChosenNumber));
        // A document that cannot be made is neither recorded nor attached.
        if (!fusionForContact(&contact, error)) {
            result = ListWriteFailed;
            break;
        }
        const QString path = selectedPath();
        createdFiles->append(path);
        if (record)
            WABMergedDocumentRecords::recordDocument(path, item.name, contact, how.poster, how.subjectTable);
        if (attachments)
            attachments->addAttachedFileToContact(path, contact.uniqueId());
        if (progressBar)
            progressBar->setValue(int(i) + 2);
        // The sheet shows the progress; no input reaches the window meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // What was merged stays attached, also when a later contact failed.
    if (attachments && !attachments->save())
        WABAttachmentManager::tellSaveFailed(attachments->lastSaveError());
    if (progressBar)
        progressBar->setValue(progressBar->maximum());
    return result;
}

void WABFusion::giveSelectedPathItsExtension()
{
    const QString extension = documentExtension();
    const qsizetype nameStart = m_selectedPath.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = m_selectedPath.lastIndexOf(QLatin1Char('.'));
    // A dot that begins the name starts no extension.
    if (dot <= nameStart)
        m_selectedPath += QLatin1Char('.') + extension;
    else if (QStringView(m_selectedPath).mid(dot + 1) != extension)
        m_selectedPath = m_selectedPath.left(dot + 1) + extension;
}

bool PagesFusion::mergePackage(const WCKPerson *contact, const QStringList &members, int flavor, QString *error)
{
    giveSelectedPathItsExtension();
    if (!QFileInfo(m_filePath).isFile()) {
        setNoTextError(error, noPackageText(), QStringLiteral("The template \"%1\" cannot be found.").arg(m_filePath));
        return false;
    }
    // The template is read once; the document is made from it in memory.
    QFile in(m_filePath);
    if (!in.open(QIODevice::ReadOnly) || in.size() > maximumPackageSize) {
        setNoTextError(error, noPackageText(), QStringLiteral("The template \"%1\" cannot be read.").arg(m_filePath));
        return false;
    }
    const QByteArray package = in.readAll();
    in.close();
    QList<std::pair<QString, QByteArray>> merged;
    // A key that stands several times in a document is looked up once.
    QHash<QString, std::optional<QString>> values;
    auto value = [this, contact, &values](const QString &key) {
        auto found = values.constFind(key);
        if (found == values.constEnd())
            found = values.insert(key, valueForKey(key, contact));
        return *found;
    };
    for (const QString &member : members) {
        QString problem;
        const std::optional<QByteArray> body = platform::zip::readMemberFromData(package, member, &problem);
        if (!body) {
            // A package without the part is told apart from what is no package.
            const auto names = platform::zip::memberNames(m_filePath);
            const bool partMissing = names && !names->contains(member);
            setNoTextError(error, noPackageText(),
                           partMissing ? QStringLiteral("No archive in file\n") + m_filePath
                                       : QStringLiteral("The template \"%1\" cannot be read: %2").arg(m_filePath, problem));
            return false;
        }
        const std::optional<QByteArray> filled = WABMergeXml::merge(
            *body, WABMergeXml::Flavor(flavor), value, &problem);
        if (!filled) {
            setError(error, QStringLiteral("The template \"%1\" cannot be merged: %2").arg(m_filePath, problem));
            return false;
        }
        merged.append({member, *filled});
    }
    // A copy of the template where only the body parts change.
    QString problem;
    const std::optional<QByteArray> document = platform::zip::replaceMembersInData(package, merged, &problem);
    QFile::remove(m_selectedPath);
    if (!document) {
        setError(error, QStringLiteral("The document \"%1\" cannot be written: %2").arg(m_selectedPath, problem));
        return false;
    }
    if (!writeMergedPackage(m_selectedPath, *document)) {
        QFile::remove(m_selectedPath);
        setError(error, nv4("Impossible to duplicate file at path") + QLatin1Char('\n') + m_selectedPath);
        return false;
    }
    return true;
}

bool PagesFusion::fusionForContact(const WCKPerson *contact, QString *error)
{
    return mergePackage(contact, {QStringLiteral("content.xml")}, int(WABMergeXml::Flavor::OpenDocument), error);
}

bool WordDOCXFusion::fusionForContact(const WCKPerson *contact, QString *error)
{
    QStringList members{QStringLiteral("word/document.xml")};
    if (m_headers) {
        QString problem;
        const auto names = platform::zip::memberNames(m_filePath, &problem);
        if (!names) {
            setNoTextError(error, noPackageText(),
                           QStringLiteral("The template \"%1\" cannot be read: %2").arg(m_filePath, problem));
            return false;
        }
        static const QRegularExpression part(QStringLiteral("^word/(header|footer)\\d*\\.xml$"));
        for (const QString &name : *names)
            if (part.match(name).hasMatch())
                members << name;
    }
    return mergePackage(contact, members, int(WABMergeXml::Flavor::WordML), error);
}

bool RTFFusion::fusionForContact(const WCKPerson *contact, QString *error)
{
    giveSelectedPathItsExtension();
    QFile in(m_filePath);
    if (!in.open(QIODevice::ReadOnly) || in.size() > maximumRtfSize) {
        setNoTextError(error, noRtfText(), QStringLiteral("The template \"%1\" cannot be read.").arg(m_filePath));
        return false;
    }
    const QByteArray bytes = in.readAll();
    // RTF is 7-bit text; other bytes pass through unchanged.
    QString text = QString::fromLatin1(bytes);
    if (!text.startsWith(QLatin1String("{\\rtf"))) {
        // A plain text template becomes an RTF document with its lines;
        // what is no text at all cannot be merged.
        const std::optional<QString> plain = plainText(bytes);
        if (!plain) {
            setNoTextError(error, noRtfText(),
                           QStringLiteral("The template \"%1\" is neither RTF nor text.").arg(m_filePath));
            return false;
        }
        text = rtfDocumentOfPlainText(*plain);
    }
    WCKPersonMerge::MergeOptions options;
    options.categoryController = m_categories ? m_categories : WCKPersonMerge::defaultCategoryController();
    text = WCKPersonMerge::mergeTemplate(text, contact, m_me.get(), WCKPersonMerge::Escaping::Rtf, options);
    QSaveFile out(m_selectedPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toLatin1()) < 0 || !out.commit()) {
        setError(error, QStringLiteral("Can't write RTF data to path:%1").arg(m_selectedPath));
        return false;
    }
    return true;
}

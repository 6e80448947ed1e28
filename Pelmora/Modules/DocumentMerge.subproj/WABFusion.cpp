#include "WABFusion.h"

#include "WABMergeXml.h"
#include "WCKPersonMergeKeys.h"

#include "platform/zip/ZipArchive.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSaveFile>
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

} // namespace

std::optional<QString> WABFusion::valueForKey(const QString &key, const WCKPerson *contact) const
{
    const QString merged = WCKPersonMerge::mergeTemplate(key, contact, m_me.get());
    if (merged == key)
        return std::nullopt;
    return merged;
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
            setNoTextError(error, noPackageText(),
                           QStringLiteral("The template \"%1\" cannot be read: %2").arg(m_filePath, problem));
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
        setError(error, QStringLiteral("The document \"%1\" cannot be written.").arg(m_selectedPath));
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
    // RTF is 7-bit text; other bytes pass through unchanged.
    QString text = QString::fromLatin1(in.readAll());
    if (!text.startsWith(QLatin1String("{\\rtf"))) {
        setNoTextError(error, noRtfText(), QStringLiteral("The template \"%1\" is not an RTF document.").arg(m_filePath));
        return false;
    }
    text = WCKPersonMerge::mergeTemplate(text, contact, m_me.get(), WCKPersonMerge::Escaping::Rtf);
    QSaveFile out(m_selectedPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toLatin1()) < 0 || !out.commit()) {
        setError(error, QStringLiteral("Can't write RTF data to path:%1").arg(m_selectedPath));
        return false;
    }
    return true;
}

#include "WABMergeTemplateList.h"

#include "WABImportSupport.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/zip/ZipArchive.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

namespace WABMergeTemplateList {

namespace {

// The default letters: a title and paragraphs with merge keys.
struct Letter
{
    const char *name;
    QStringList paragraphs;
};

QList<Letter> letters()
{
    const QString opening = QStringLiteral("${contact.fullname}\n${contact.organization}");
    const QString date = QStringLiteral("${date.long}");
    const QString dear = QStringLiteral("Dear ${contact.firstname},");
    const QString closing = QStringLiteral("Sincerely,\n${me.fullname}\n${me.organization}");
    return {
        {"Apologize letter",
         {opening, date, dear,
          QStringLiteral("Please accept our apologies for the trouble you had with us. We have looked into what went "
                         "wrong and have taken steps so that it does not happen again."),
          QStringLiteral("Thank you for your patience."), closing}},
        {"Backorder letter",
         {opening, date, dear,
          QStringLiteral("The items you ordered are on backorder. We will send them as soon as they arrive and let "
                         "you know the day they leave our warehouse."),
          QStringLiteral("We are sorry for the delay."), closing}},
        {"Blank letter", {opening, date, dear, QString(), closing}},
        {"Bounced Check letter",
         {opening, date, dear,
          QStringLiteral("Your recent check was returned to us by the bank unpaid. Please send us a new payment "
                         "for the full amount within ten days."),
          QStringLiteral("If you have already paid, please disregard this letter."), closing}},
        {"Complaint Resolution letter",
         {opening, date, dear,
          QStringLiteral("Thank you for telling us about your concern. We have resolved it as follows, and we hope "
                         "the outcome meets your expectations."),
          QStringLiteral("Please contact me directly if anything remains open."), closing}},
        {"Thank you letter",
         {opening, date, dear,
          QStringLiteral("Thank you for your business. It is a pleasure to work with you and with "
                         "${contact.organization}."),
          QStringLiteral("We look forward to hearing from you again."), closing}},
    };
}

QString xmlText(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray rtfDocument(const QStringList &paragraphs)
{
    QString body;
    for (const QString &paragraph : paragraphs) {
        QString escaped;
        for (const QChar c : paragraph) {
            if (c == QLatin1Char('\n'))
                escaped += QStringLiteral("\\line ");
            else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                escaped += QLatin1Char('\\') + c;
            else if (c.unicode() > 127)
                escaped += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
            else
                escaped += c;
        }
        body += escaped + QStringLiteral("\\par\\par\n");
    }
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\n\\f0\\fs24\n%1}\n").arg(body).toUtf8();
}

QByteArray odfManifest(const QString &mediaType)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                          "manifest:version=\"1.2\">\n"
                          " <manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"%1\"/>\n"
                          " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
                          "</manifest:manifest>\n")
        .arg(mediaType)
        .toUtf8();
}

const char *const odfNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                  "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                  "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                  "office:version=\"1.2\"";

// An OpenDocument package: "mimetype" first and stored, the manifest, the body.
bool writeOdf(const QString &path, const QString &mediaType, const QString &officeBody)
{
    const QString content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content %1>"
                                           "<office:body>%2</office:body></office:document-content>\n")
                                .arg(QLatin1String(odfNamespaces), officeBody);
    return platform::zip::createArchive(path, {{QStringLiteral("mimetype"), mediaType.toUtf8()},
                                               {QStringLiteral("META-INF/manifest.xml"), odfManifest(mediaType)},
                                               {QStringLiteral("content.xml"), content.toUtf8()}});
}

bool writeOdt(const QString &path, const QStringList &paragraphs)
{
    QString body;
    for (const QString &paragraph : paragraphs)
        body += QStringLiteral("<text:p>%1</text:p>").arg(xmlText(paragraph).replace(QLatin1Char('\n'), QStringLiteral("<text:line-break/>")));
    return writeOdf(path, QStringLiteral("application/vnd.oasis.opendocument.text"),
                    QStringLiteral("<office:text>%1</office:text>").arg(body));
}

bool writeDocx(const QString &path, const QStringList &paragraphs)
{
    QString body;
    for (const QString &paragraph : paragraphs) {
        const QStringList lines = paragraph.split(QLatin1Char('\n'));
        QString runs;
        for (int i = 0; i < lines.size(); ++i)
            runs += (i ? QStringLiteral("<w:br/>") : QString())
                + QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t>").arg(xmlText(lines.at(i)));
        body += QStringLiteral("<w:p><w:r>%1</w:r></w:p>").arg(runs);
    }
    const QByteArray types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                             "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
                             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>\n";
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>\n";
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/"
                                            "2006/main\"><w:body>%1</w:body></w:document>\n")
                                 .arg(body);
    return platform::zip::createArchive(path, {{QStringLiteral("[Content_Types].xml"), types},
                                               {QStringLiteral("_rels/.rels"), rels},
                                               {QStringLiteral("word/document.xml"), document.toUtf8()}});
}

bool writeInvoice(const QString &path)
{
    const QList<QStringList> rows{
        {QStringLiteral("Invoice"), QStringLiteral("${date.short}")},
        {QStringLiteral("From"), QStringLiteral("${me.fullname}"), QStringLiteral("${me.organization}")},
        {QStringLiteral("To"), QStringLiteral("${contact.fullname}"), QStringLiteral("${contact.organization}")},
        {},
        {QStringLiteral("Item"), QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount")},
        {QString(), QString(), QString(), QString()},
        {QStringLiteral("Total")},
    };
    QString table;
    for (const QStringList &row : rows) {
        table += QStringLiteral("<table:table-row>");
        for (const QString &cell : row)
            table += cell.isEmpty() ? QStringLiteral("<table:table-cell/>")
                                    : QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p>"
                                                     "</table:table-cell>")
                                          .arg(xmlText(cell));
        if (row.isEmpty())
            table += QStringLiteral("<table:table-cell/>");
        table += QStringLiteral("</table:table-row>");
    }
    return writeOdf(path, QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                    QStringLiteral("<office:spreadsheet><table:table table:name=\"Invoice\"><table:table-column "
                                   "table:number-columns-repeated=\"4\"/>%1</table:table></office:spreadsheet>")
                        .arg(table));
}

QString entryName(const QString &english)
{
    return platform::localizedString(english, QStringLiteral("NV4Strings"));
}

bool writeNewFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // NewOnly: a document already there (perhaps changed by the user) stays.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(data) == data.size();
}

} // namespace

QString listFilePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/mergeTemplatesPath.plist");
}

QString defaultTemplatesFolder()
{
    return platform::paths::applicationSupportFolder() + QLatin1Char('/') + nv4("Document Merge Templates");
}

QString displayText(const Entry &entry)
{
    return entry.name + QStringLiteral("<!--NB-->") + QFileInfo(entry.file).fileName();
}

QString nameOrUnnamed(const QString &name)
{
    return name.isEmpty() ? nv4("Unnamed template") : name;
}

std::optional<QList<Entry>> read(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QVariant root = platform::PropertyList::readFile(path, error);
    if (root.metaType() != QMetaType::fromType<QVariantList>()) {
        if (error && error->isEmpty())
            *error = QStringLiteral("the template list is not an array");
        return std::nullopt;
    }
    QList<Entry> entries;
    for (const QVariant &item : root.toList()) {
        const QVariantMap map = item.toMap();
        const QString file = map.value(QStringLiteral("templateFile")).toString();
        if (!file.isEmpty())
            entries.append({map.value(QStringLiteral("templateName")).toString(), file});
    }
    return entries;
}

bool write(const QString &path, const QList<Entry> &entries, QString *error)
{
    QVariantList list;
    for (const Entry &entry : entries)
        list.append(QVariantMap{{QStringLiteral("templateName"), entry.name},
                                {QStringLiteral("templateFile"), entry.file},
                                {QStringLiteral("templateDisplay"), displayText(entry)}});
    return platform::PropertyList::writeFile(path, list, platform::PlistFormat::Xml, error);
}

QList<Entry> loadOrInstallDefaults(const QString &listPath, const QString &defaultFolder)
{
    QString problem;
    if (std::optional<QList<Entry>> stored = read(listPath, &problem))
        return *stored;
    if (!problem.isEmpty())
        platform::log(QStringLiteral("The merge template list %1 cannot be read: %2").arg(listPath, problem));
    return installDefaultSet(defaultFolder);
}

QList<Entry> installDefaultSet(const QString &folder)
{
    QDir().mkpath(folder);
    QList<Entry> entries;
    for (const Letter &letter : letters()) {
        const QString name = QString::fromLatin1(letter.name);
        const QString base = folder + QLatin1Char('/') + nv4(letter.name);
        // Failed copies (a file of that name is there) are skipped silently.
        writeDocx(base + QStringLiteral(".docx"), letter.paragraphs);
        writeOdt(base + QStringLiteral(".odt"), letter.paragraphs);
        writeNewFile(base + QStringLiteral(".rtf"), rtfDocument(letter.paragraphs));
        // Each entry's name is a text of its own: a translation may place
        // the kind elsewhere than after the letter's name.
        entries.append({entryName(name + QStringLiteral(" (Word)")), base + QStringLiteral(".docx")});
        entries.append({entryName(name + QStringLiteral(" (OpenDocument)")), base + QStringLiteral(".odt")});
        entries.append({entryName(name + QStringLiteral(" (rtf)")), base + QStringLiteral(".rtf")});
    }
    const QString invoice = folder + QLatin1Char('/') + nv4("Invoice") + QStringLiteral(".ods");
    writeInvoice(invoice);
    entries.append({nv4("Invoice"), invoice});
    return entries;
}

} // namespace WABMergeTemplateList

#include "WCKPersonExport.h"

#include "ABPersonWCKAdditions.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKMultiValue.h"
#include "WCKPerson.h"
#include "WFKDateFormatter.h"

#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Paths.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

#include <atomic>
#include <functional>

using namespace platform;

namespace WCKPersonExport {

namespace {

std::atomic<bool> g_htmlMode{true};

QString esc(const QString &text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

QString shortDate(const QVariant &value)
{
    return WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(value.toDateTime());
}

bool isDate(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate;
}

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

const QStringList &addressFieldKeys()
{
    static const QStringList keys = {kWCKAddressStreetKey, kWCKAddressZIPKey, kWCKAddressCityKey,
                                     kWCKAddressStateKey, kWCKAddressCountryKey};
    return keys;
}

// The words printed for labels (e-mails, addresses and accounts / phones).
QString labelWord(const QString &label, bool phone)
{
    static const QList<std::pair<QString, QString>> common = {
        {kWCKWorkLabel, QStringLiteral("work")}, {kWCKHomeLabel, QStringLiteral("home")},
        {kWCKOtherLabel, QStringLiteral("other")}};
    static const QList<std::pair<QString, QString>> phones = {
        {kWCKPhoneMobileLabel, QStringLiteral("mobile")},       {kWCKPhonePagerLabel, QStringLiteral("pager")},
        {kWCKPhoneHomeFAXLabel, QStringLiteral("home fax")},    {kWCKPhoneWorkFAXLabel, QStringLiteral("work fax")},
        {kWCKHomeLabel, QStringLiteral("home")},                {kWCKWorkLabel, QStringLiteral("work")},
        {kWCKPhoneMainLabel, QStringLiteral("main")},           {kWCKPhoneMainWorkLabel, QStringLiteral("work main")},
        {kWCKPhoneMobileWorkLabel, QStringLiteral("work mobile")}, {kWCKPhonePagerWorkLabel, QStringLiteral("work pager")}};
    for (const auto &[stored, word] : phone ? phones : common)
        if (label == stored)
            return WCKLocalizedString(word);
    return label;
}

// A contact of an export, read by property name.
using ValueReader = std::function<QVariant(const QString &property)>;

// Contact records and raw persons alike; missing contacts are left out.
template<class ContactPtr>
QList<ValueReader> readersOf(const QList<ContactPtr> &contacts)
{
    QList<ValueReader> readers;
    for (const ContactPtr &contact : contacts)
        if (contact)
            readers << [contact](const QString &property) { return contact->valueForProperty(property); };
    return readers;
}

// A value worth a section of the card: neither missing nor empty.
bool hasValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (const auto list = ABMultiValue::fromVariant(value))
        return list->count() > 0;
    if (value.metaType().id() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

QString strong(const QString &text, bool primary) { return primary ? QStringLiteral("<b>%1</b>").arg(text) : text; }

QString picturePathFor(const WCKPerson &person, const QString &suffix)
{
    QString name = person.uniqueId();
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return paths::pathInside(cacheFolder(), paths::encodedFileName(name + suffix));
}

} // namespace

QString cacheFolder()
{
    const QString base = paths::privateTemporaryFolder();
    return base.isEmpty() ? QString() : base + QStringLiteral("/ABPerson");
}

bool createCache()
{
    const QString folder = cacheFolder();
    return !folder.isEmpty() && QDir().mkpath(folder);
}

void cleanCache()
{
    const QString folder = cacheFolder();
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

void setHtmlMode(bool on) { g_htmlMode = on; }
bool htmlMode() { return g_htmlMode; }

QString htmlPrintString(const WCKPerson &person, const QStringList &properties, int indexFont, bool withPhoto,
                        const QString &picturePath)
{
    QString page = QStringLiteral(
                       "<html><style type='text/css'>\nBODY, P, DIV, TD, TH, TR, FORM, OL, UL, LI, INPUT, TEXTAREA, "
                       "SELECT, A\n{\n\tfont-family:Arial;\n\tfont-size:%1px;\n}\n\nA:hover  {\n\tcolor: "
                       "#3366CC;\n\ttext-decoration:underline;\n}\n\nA  {\n\tcolor: #3366CC;\n\ttext-decoration: "
                       "none;\n}\n</style>\n<body><table width='100%'>")
                       .arg(2 * indexFont + 10);
    const QByteArray image = person.imageData();
    if (withPhoto && !image.isEmpty() && !picturePath.isEmpty()) {
        page += QStringLiteral("<tr width='100%'><td width='64' align='center' valign='top'><img");
        if (QImage::fromData(image).width() > 60)
            page += QStringLiteral(" width='60'");
        page += QStringLiteral(" src=\"%1\"></td><td valign='top'><p><font color='#000000' size='4'><b>").arg(esc(picturePath));
    } else {
        page += QStringLiteral("<tr width='100%'><td valign='top'><p><font color='#000000' size='4'><b>");
    }

    QString job;
    for (const QString &property : {kWCKJobTitleProperty, kWCKUnitTwoProperty}) {
        const QString value = person.valueForProperty(property).toString();
        if (!value.isEmpty())
            job += esc(value) + QStringLiteral(" - ");
    }
    const QString unitThree = person.valueForProperty(kWCKUnitThreeProperty).toString();
    if (!unitThree.isEmpty())
        job += esc(unitThree);
    const QString small = QStringLiteral("<font size='2' color='#000000'>");
    if (!person.isCompany()) {
        page += esc(person.displayFullName()) + QStringLiteral("</b></font><br>") + small;
        const QString nickname = person.valueForProperty(kWCKNicknameProperty).toString();
        if (!nickname.isEmpty())
            page += QStringLiteral("<i>&quot;%1&quot;</i><br>").arg(esc(nickname));
        if (job.endsWith(QStringLiteral(" - ")))
            job = job.chopped(3) + QStringLiteral("<br>");
        page += job;
        // A person without an organization shows the placeholder name, whatever its case.
        const QString organization = person.displayOrganizationName();
        if (organization.compare(WCKLocalizedString(QStringLiteral("No Organization Name")), Qt::CaseInsensitive) != 0)
            page += QStringLiteral("<br>") + esc(organization);
    } else {
        if (job.endsWith(QStringLiteral(" - ")))
            job.chop(3);
        page += esc(person.displayOrganizationName()) + QStringLiteral("</b></font><br>") + small + job
            + QStringLiteral("<br></font>") + small + esc(person.displayFullName());
    }
    page += QStringLiteral("</font><br></font></p></td>\n</tr></table>\n<br>\n");

    const auto wanted = [&](const QString &property) {
        return properties.contains(property) && hasValue(person.valueForProperty(property));
    };
    const auto list = [&](const QString &property) {
        return ABMultiValue::fromVariant(person.valueForProperty(property)).value_or(ABMultiValue());
    };
    const auto section = [](const QString &titleKey) { return esc(WCKLocalizedString(titleKey)); };

    if (wanted(kWCKBirthdayProperty))
        page += QStringLiteral("<table><tr><td><font color='#666666'><b>%1 </b></font><font color='#000000' >")
                    .arg(section(QStringLiteral("Birthday")))
            + esc(WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(
                person.valueForProperty(kWCKBirthdayProperty).toDateTime()))
            + QStringLiteral("</font></td></tr></table>\n<br>");

    if (wanted(kWCKEmailProperty)) {
        const ABMultiValue mails = list(kWCKEmailProperty);
        page += QStringLiteral("<table width='100%'><tr>\n<td align='left'><font color='#666666' ><b>%1</b></font>"
                               "</td></tr></table>\n<table width='100%'>")
                    .arg(section(QStringLiteral("Emails")));
        for (int i = 0; i < mails.count(); ++i)
            page += QStringLiteral("<tr>\n<td align='right' width='40'></td><td align='left'><font color='#000000' >")
                + strong(esc(mails.valueAtIndex(i).toString()), mails.identifierAtIndex(i) == mails.primaryIdentifier())
                + QStringLiteral(" (") + esc(labelWord(mails.labelAtIndex(i), false))
                + QStringLiteral(")</font></td>\n</tr>\n");
        page += QStringLiteral("</table>\n");
    }

    if (wanted(kWCKPhoneProperty)) {
        const ABMultiValue phones = list(kWCKPhoneProperty);
        page += QStringLiteral("<table width='100%'><tr><td valign='center' align='left'><font color='#666666' ><b>%1"
                               "</b></font></td></tr></table><table width='100%'>")
                    .arg(section(QStringLiteral("Phones")));
        for (int i = 0; i < phones.count(); ++i)
            page += QStringLiteral("<tr><td align='right' valign='top' width='40'></td><td align='left'><font >")
                + strong(esc(WCKPerson::prettyPrintPhoneNumber(phones.valueAtIndex(i).toString())),
                         phones.identifierAtIndex(i) == phones.primaryIdentifier())
                + QStringLiteral(" (") + esc(labelWord(phones.labelAtIndex(i), true))
                + QStringLiteral(")</font></td></tr>");
        page += QStringLiteral("</table>");
    }

    if (wanted(kWCKAddressProperty)) {
        const ABMultiValue addresses = list(kWCKAddressProperty);
        page += QStringLiteral("<table width='100%'><tr><td align='left'><font color='#666666' ><b>%1</b></font>"
                               "</td></tr></table><table>\n")
                    .arg(section(QStringLiteral("Address")));
        for (int i = 0; i < addresses.count(); ++i) {
            const bool primary = addresses.identifierAtIndex(i) == addresses.primaryIdentifier();
            // Escape each field, then lay the address out with its line breaks.
            QVariantMap escaped;
            const QVariantMap address = addresses.valueAtIndex(i).toMap();
            for (auto it = address.cbegin(); it != address.cend(); ++it)
                escaped.insert(it.key(), esc(it.value().toString()));
            page += QStringLiteral("<tr><td align='right' valign='top' width='40'></td><td align='left'>")
                + (primary ? QStringLiteral("<b>") : QString()) + QStringLiteral("<font >")
                + WCKPerson::prettyPrintHtmlAddress(escaped)
                + (primary ? QStringLiteral("</font></b></td><td align='left'><font >(%1)</font></td></tr>")
                           : QStringLiteral("</font></td><td align='left'><font >(%1)</font></td></tr>"))
                      .arg(esc(labelWord(addresses.labelAtIndex(i), false)));
        }
        page += QStringLiteral("</table>");
    }

    // The AIM and ICQ heads open their cell aligned left only; the MSN,
    // Yahoo and Jabber heads also carry valign='left'.
    const struct {
        QString property;
        const char *title;
        const char *cell;
    } accounts[] = {
        {kWCKAIMInstantProperty, "AIM Accounts", "<td align='left'>"},
        {kWCKICQInstantProperty, "ICQ Accounts", "<td align='left'>"},
        {kWCKMSNInstantProperty, "MSN Accounts", "<td valign='left' align='left'>"},
        {kWCKYahooInstantProperty, "Yahoo Accounts", "<td valign='left' align='left'>"},
        {kWCKJabberInstantProperty, "Jabber Accounts", "<td valign='left' align='left'>"}};
    for (const auto &[property, title, cell] : accounts) {
        if (!wanted(property))
            continue;
        const ABMultiValue entries = list(property);
        page += QStringLiteral("<table width='100%'><tr>") + QLatin1String(cell)
            + QStringLiteral("<font color='#666666' ><b>%1</b></font></td></tr></table><table width='100%'>\n")
                  .arg(section(QString::fromLatin1(title)));
        for (int i = 0; i < entries.count(); ++i)
            page += QStringLiteral("<tr><td align='right' width='40'></td><td align='left'><font >")
                + strong(esc(entries.valueAtIndex(i).toString()),
                         !entries.primaryIdentifier().isEmpty()
                             && entries.identifierAtIndex(i) == entries.primaryIdentifier())
                + QStringLiteral(" (%1)</font></td></tr>").arg(esc(labelWord(entries.labelAtIndex(i), false)));
        page += QStringLiteral("</table>");
    }

    QList<std::pair<QString, QString>> pages; // value, label
    bool primaryPage = false;
    if (wanted(kWCKURLsProperty)) {
        const ABMultiValue urls = list(kWCKURLsProperty);
        for (int i = 0; i < urls.count(); ++i)
            pages << std::pair{urls.valueAtIndex(i).toString(), urls.labelAtIndex(i)};
        primaryPage = true;
    } else if (wanted(kWCKHomePageProperty)) {
        pages << std::pair{person.valueForProperty(kWCKHomePageProperty).toString(), kWCKHomeLabel};
    }
    if (!pages.isEmpty()) {
        const ABMultiValue urls = list(kWCKURLsProperty);
        page += QStringLiteral("<table width='100%'><tr>\n<td align='left'><font color='#666666' ><b>%1</b></font>"
                               "</td>\n</tr></table>\n<table width='100%'>\n")
                    .arg(section(QStringLiteral("Web Pages")));
        for (qsizetype i = 0; i < pages.size(); ++i)
            page += QStringLiteral("<tr>\n<td align='right' width='40'><font color='#000000' ></font></td>"
                                   "<td align='left'><font >")
                + strong(esc(pages[i].first), primaryPage && urls.identifierAtIndex(int(i)) == urls.primaryIdentifier())
                + QStringLiteral(" (") + esc(WCKLocalizedPropertyOrLabel(pages[i].second))
                + QStringLiteral(")</font></td>\n</tr>\n");
        page += QStringLiteral("</table>\n");
    }

    if (wanted(kWCKNoteProperty)) {
        QString note = esc(person.valueForProperty(kWCKNoteProperty).toString());
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\x{2028}\x{2029}]"));
        note.replace(lineBreak, QStringLiteral("<br>"));
        page += QStringLiteral("<hr size='1' width='100%'>\n<p><font  color='#666666'><b>%1 </b></font><font "
                               "color='#000000' ><br>")
                    .arg(section(QStringLiteral("Note")))
            + note;
    }
    page += QStringLiteral("</font></p></body></html>");
    return page;
}

QString createHtmlPrint(const WCKPerson &person, const QStringList &properties, int indexFont, bool withPhoto)
{
    if (!createCache())
        return {};
    QString picture;
    const QByteArray image = person.imageData();
    if (withPhoto && !image.isEmpty()) {
        picture = picturePathFor(person, QStringLiteral(".jpg"));
        if (picture.isEmpty() || !writeFile(picture, image, nullptr))
            picture.clear();
    }
    const QString path = picturePathFor(person, QStringLiteral("-PrintHtml.html"));
    if (path.isEmpty()
        || !writeFile(path, htmlPrintString(person, properties, indexFont, withPhoto, picture).toUtf8(), nullptr))
        return {};
    return path;
}

QString csvField(const QString &value, const QString &separator)
{
    QString field = value;
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && formulaStarts.contains(field.front()))
        field.prepend(QLatin1Char('\''));
    const bool quote = field.contains(separator) || field.contains(QLatin1Char('"'))
        || field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))
        || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!quote)
        return field;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

namespace {

QString csvStringOf(const QList<ValueReader> &contacts, const QStringList &templ, const QString &separator)
{
    QStringList header;
    for (const QString &property : templ) {
        if (property == kWCKAddressProperty)
            for (const QString &key : addressFieldKeys())
                header << csvField(WCKLocalizedPropertyOrLabel(key), separator);
        else
            header << csvField(WCKLocalizedPropertyOrLabel(property), separator);
    }
    QString text = header.join(separator) + QStringLiteral("\r\n");
    for (const ValueReader &valueOf : contacts) {
        QStringList fields;
        for (const QString &property : templ) {
            const QVariant value = valueOf(property);
            const auto mv = ABMultiValue::fromVariant(value);
            if (property == kWCKAddressProperty) {
                const QVariantMap address = mv ? WCKMultiValue::primaryValue(*mv).toMap() : QVariantMap();
                for (const QString &key : addressFieldKeys())
                    fields << csvField(address.value(key).toString(), separator);
            } else if (mv) {
                const QVariant primary = WCKMultiValue::primaryValue(*mv);
                fields << csvField(isDate(primary) ? shortDate(primary) : primary.toString(), separator);
            } else if (isDate(value)) {
                fields << csvField(shortDate(value), separator);
            } else if (value.metaType().id() == QMetaType::QString) {
                fields << csvField(value.toString(), separator);
            } else {
                fields << QString();
            }
        }
        text += fields.join(separator) + QStringLiteral("\r\n");
    }
    return text;
}

QString htmlTableStringOf(const QList<ValueReader> &contacts, const QStringList &templ)
{
    static const QStringList listed = {kWCKAIMInstantProperty, kWCKICQInstantProperty, kWCKMSNInstantProperty,
                                       kWCKYahooInstantProperty, kWCKJabberInstantProperty, kWCKPhoneProperty,
                                       kWCKEmailProperty};
    QString text = QStringLiteral("<table border='1'>\n");
    for (const ValueReader &valueOf : contacts) {
        text += QStringLiteral("<tr>");
        for (const QString &property : templ) {
            const QVariant value = valueOf(property);
            const auto mv = ABMultiValue::fromVariant(value);
            QString cell;
            if (value.metaType().id() == QMetaType::QString) {
                cell = esc(value.toString());
            } else if (isDate(value)) {
                cell = esc(shortDate(value));
            } else if (mv) {
                for (int i = 0; i < mv->count(); ++i) {
                    QString shown;
                    if (property == kWCKAddressProperty) {
                        QVariantMap escaped;
                        const QVariantMap address = mv->valueAtIndex(i).toMap();
                        for (auto it = address.cbegin(); it != address.cend(); ++it)
                            escaped.insert(it.key(), esc(it.value().toString()));
                        // Laid out by the raw persons' printing, whose fall-back template lays out the same.
                        shown = ABPersonWCKAdditions::prettyPrintHtmlAddress(escaped);
                    } else if (property == kWCKOtherDatesProperty) {
                        shown = esc(shortDate(mv->valueAtIndex(i)));
                    } else if (listed.contains(property)) {
                        shown = esc(mv->valueAtIndex(i).toString());
                    } else {
                        continue;
                    }
                    cell += shown + QStringLiteral(" (%1)<br>").arg(esc(WCKLocalizedPropertyOrLabel(mv->labelAtIndex(i))));
                }
            }
            text += QStringLiteral("<td>") + cell + QStringLiteral("</td>\n");
        }
        text += QStringLiteral("</tr>\n");
    }
    text += QStringLiteral("</table>\n");
    return text;
}

} // namespace

QString csvString(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &separator)
{
    return csvStringOf(readersOf(contacts), templ, separator);
}

QString csvString(const QList<ABPersonPtr> &contacts, const QStringList &templ, const QString &separator)
{
    return csvStringOf(readersOf(contacts), templ, separator);
}

bool csvExportContacts(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &separator,
                       const QString &path, QString *error)
{
    return writeFile(path, csvString(contacts, templ, separator).toUtf8(), error);
}

bool csvExportContacts(const QList<ABPersonPtr> &contacts, const QStringList &templ, const QString &separator,
                       const QString &path, QString *error)
{
    return writeFile(path, csvString(contacts, templ, separator).toUtf8(), error);
}

QString htmlTableString(const QList<WCKRecordPtr> &contacts, const QStringList &templ)
{
    return htmlTableStringOf(readersOf(contacts), templ);
}

QString htmlTableString(const QList<ABPersonPtr> &contacts, const QStringList &templ)
{
    return htmlTableStringOf(readersOf(contacts), templ);
}

bool htmlExportContacts(const QList<WCKRecordPtr> &contacts, const QStringList &templ, const QString &path,
                        QString *error)
{
    return writeFile(path, htmlTableString(contacts, templ).toUtf8(), error);
}

bool htmlExportContacts(const QList<ABPersonPtr> &contacts, const QStringList &templ, const QString &path,
                        QString *error)
{
    return writeFile(path, htmlTableString(contacts, templ).toUtf8(), error);
}

} // namespace WCKPersonExport

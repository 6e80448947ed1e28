#include "WCKContactExport.h"

#include "ABPersonWCKAdditions.h"
#include "WCKPersonExportExtensions.h"
#include "WCKVCardReader.h"

#include "WCKPersonMergeKeys.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QMimeData>
#include <QSaveFile>
#include <QSet>

namespace WCKContactExport {

namespace {

const QString vCardMime = QStringLiteral("text/vcard");
const QString vCardPasteboardMime = QStringLiteral("application/x-Apple VCard pasteboard type");
const QString peopleIdsMime = QStringLiteral("application/x-ABPeopleUIDsPboardType");
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace

bool exportNotes() { return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("ExportNotes")); }

QString vCardText(const QList<WCKPersonPtr> &people, bool withNotes)
{
    QString text;
    for (const WCKPersonPtr &person : people)
        text += withNotes ? person->vCardRepresentationAsStringWithNote() : person->vCardRepresentationAsString();
    return text;
}

bool writeExport(const QList<WCKPersonPtr> &people, const QString &type, const QString &path, QString *error,
                 QObject *categoryController)
{
    if (type == QLatin1String("vcf"))
        return writeAtomically(path, vCardText(people, exportNotes()).toUtf8(), error);
    QString separator;
    if (type == QLatin1String("txt") || type == QLatin1String("tsv"))
        separator = QStringLiteral("\t");
    else if (type == QLatin1String("csv"))
        separator = QStringLiteral(",");
    if (separator.isEmpty()) {
        if (error)
            *error = QStringLiteral("Unknown export type %1").arg(type);
        return false;
    }
    // The category store names the "categories" column's ids.
    if (!categoryController)
        categoryController = WCKPersonMerge::defaultCategoryController();
    if (WCKPersonExportExtensions::csvExportContacts(people, separator, categoryController, path))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1").arg(path);
    return false;
}

QString fileBaseName(const WCKPerson &person)
{
    QString name = person.isCompany() ? person.valueForProperty(platform::kABOrganizationProperty).toString()
                                      : person.displayFullName();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A name made only of dots would name the folder itself or its parent.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("vcard");
    return name;
}

QStringList dragFileNames(const QList<WCKPersonPtr> &people, bool oneFile)
{
    if (people.isEmpty())
        return {};
    if (oneFile)
        return {people.size() == 1 ? fileBaseName(*people.first()) + QStringLiteral(".vcf") : QStringLiteral("vcards.vcf")};
    QStringList names;
    QSet<QString> taken;
    for (const WCKPersonPtr &person : people) {
        const QString base = fileBaseName(*person).toLower();
        QString name = base;
        for (int number = 1; taken.contains(name); ++number)
            name = QStringLiteral("%1_%2").arg(base).arg(number);
        taken.insert(name);
        names << name + QStringLiteral(".vcf");
    }
    return names;
}

QStringList writeDragFiles(const QList<WCKPersonPtr> &people, bool oneFile, const QString &folder, bool withNotes)
{
    if (folder.isEmpty())
        return {}; // never the working folder
    const QStringList names = dragFileNames(people, oneFile);
    QStringList written;
    const QDir dir(folder);
    for (int i = 0; i < names.size(); ++i) {
        const QList<WCKPersonPtr> content = names.size() == 1 ? people : QList<WCKPersonPtr>{people.at(i)};
        const QString path = dir.filePath(names.at(i));
        if (writeAtomically(path, vCardText(content, withNotes).toUtf8(), nullptr))
            written << path;
    }
    return written;
}

QString clipboardString(const QList<WCKPersonPtr> &people)
{
    QString text;
    for (const WCKPersonPtr &person : people) {
        const bool showsAs = person->valueForProperty(platform::kABPersonFlags).toLongLong() & 7;
        text += showsAs ? person->displayOrgNameWithFullName() : person->displayFullName();
        text += QLatin1Char('\n');
        if (auto addresses = platform::ABMultiValue::fromVariant(person->valueForProperty(platform::kABAddressProperty))) {
            const int index = addresses->indexForIdentifier(addresses->primaryIdentifier());
            const QVariant address = addresses->valueAtIndex(index >= 0 ? index : 0);
            if (address.isValid())
                text += ABPersonWCKAdditions::prettyPrintFormattedAddress(address.toMap()) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

std::unique_ptr<QMimeData> mimeDataForPeople(const QList<WCKPersonPtr> &people, bool withNotes)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray vCards = vCardText(people, withNotes).toUtf8();
    data->setData(vCardPasteboardMime, vCards);
    data->setData(vCardMime, vCards);
    data->setText(clipboardString(people));
    QStringList ids;
    for (const WCKPersonPtr &person : people)
        ids << person->uniqueId();
    data->setData(peopleIdsMime, platform::PropertyList::write(QVariant(ids), platform::PlistFormat::Xml));
    return data;
}

QList<WCKPersonPtr> peopleFromMimeData(const QMimeData *data)
{
    return WCKVCardReader::peopleFromMimeData(data);
}

} // namespace WCKContactExport

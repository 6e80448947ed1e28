#include "WABRDVTransfer.h"

#include "WABRDVCategoryNames.h"

#include "WCKContactExport.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Paths.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WFKStringAdditions.h"
#include "WABRDVStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace platform;

namespace {

bool isCompany(const WCKPerson &person)
{
    return (person.valueForProperty(kABPersonFlags).toLongLong() & 7) == 1;
}

QString vCardOf(const WCKPerson &person, bool withNotes)
{
    return withNotes ? person.vCardRepresentationAsStringWithNote() : person.vCardRepresentationAsString();
}

bool writeAtomically(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// One safe file-name component: "/" made "-", what else a path could read
// (control characters, a leading dot) encoded; never empty.
QString safeBaseName(const WCKPerson &person)
{
    QString name = isCompany(person) ? person.valueForProperty(kABOrganizationProperty).toString() : person.displayFullName();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name = name.left(200);
    return paths::encodedFileName(name.isEmpty() ? QStringLiteral("contact") : name);
}

} // namespace

QList<WABRDVTransfer::ExportType> WABRDVTransfer::exportTypes(bool wholeBook)
{
    return {{QStringLiteral("vcf"), rdvString("vCard")},
        {wholeBook ? QStringLiteral("txt") : QStringLiteral("tsv"), rdvString("Tabulated Text (tsv)")},
        {QStringLiteral("csv"), rdvString("Comma Separated Text (csv)")}};
}

bool WABRDVTransfer::writeExport(const QList<WCKPersonPtr> &people, const QString &extension, const QString &path,
    const std::shared_ptr<const WABRDVCategoryController> &categories, QString *error)
{
    WABRDVCategoryNames names(categories);
    return WCKContactExport::writeExport(people, extension, path, error, &names);
}

WCKPersonPtr WABRDVTransfer::localCopy(const WCKPerson &person, bool withPicture)
{
    QVariantMap values = person.dictionaryRepresentation();
    values.insert(kABUIDProperty, QStringLiteral("%1:ABPerson").arg(WFKStringAdditions::newUniqueString()));
    WCKPersonPtr copy = WCKPerson::personFromDictionary(values);
    if (withPicture && copy && !person.imageData().isEmpty())
        copy->setImageData(person.imageData());
    return copy;
}

namespace {

QString primaryValue(const WCKPerson &person, const QString &property)
{
    const auto values = ABMultiValue::fromVariant(person.valueForProperty(property));
    return values ? WCKMultiValue::primaryValue(*values).toString() : QString();
}

} // namespace

QString WABRDVTransfer::primaryPhoneNumber(const WCKPerson &person)
{
    return primaryValue(person, kABPhoneProperty);
}

QString WABRDVTransfer::primaryEmail(const WCKPerson &person)
{
    return primaryValue(person, kABEmailProperty);
}

QStringList WABRDVTransfer::dragFileNames(const QList<WCKPersonPtr> &people, bool filePerContact)
{
    if (!filePerContact) {
        if (people.size() == 1)
            return {safeBaseName(*people.first()) + QStringLiteral(".vcf")};
        return people.isEmpty() ? QStringList() : QStringList{QStringLiteral("vcards.vcf")};
    }
    QStringList names;
    QSet<QString> used;
    for (const WCKPersonPtr &person : people) {
        const QString base = safeBaseName(*person).toLower();
        QString name = base;
        for (int n = 1; used.contains(name); ++n)
            name = QStringLiteral("%1_%2").arg(base).arg(n);
        used.insert(name);
        names.append(name + QStringLiteral(".vcf"));
    }
    return names;
}

QString WABRDVTransfer::dragFolder(QString *error)
{
    const QString base = paths::privateTemporaryFolder(error);
    if (base.isEmpty())
        return {};
    const QString folder = paths::pathInside(base, QStringLiteral("Pelmora"));
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("the folder %1 can not be made").arg(folder);
        return {};
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QStringList WABRDVTransfer::writeDragFiles(const QList<WCKPersonPtr> &people, bool filePerContact, bool withNotes, QString *error)
{
    const QString folder = dragFolder(error);
    if (folder.isEmpty())
        return {};
    const QStringList names = dragFileNames(people, filePerContact);
    QStringList written;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path = paths::pathInside(folder, names.at(i));
        if (path.isEmpty() || QFileInfo(path).isSymLink())
            continue;
        QString text;
        if (filePerContact) {
            text = vCardOf(*people.at(i), withNotes);
        } else {
            for (const WCKPersonPtr &person : people)
                text += vCardOf(*person, withNotes);
        }
        if (writeAtomically(path, text.toUtf8(), error))
            written.append(path);
    }
    return written;
}

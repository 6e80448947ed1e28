#include "WABCalendarCustomTypeModel.h"

#include "WBRKTypeTokens.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Predicate.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"
#include "platform/ui/Alert.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace platform;

namespace {

std::shared_ptr<const ManagedObjectModel> customTypeModel()
{
    static const std::shared_ptr<const ManagedObjectModel> shared = [] {
        auto m = std::make_shared<ManagedObjectModel>();
        m->addEntity(QStringLiteral("TypeProperty"))
            .addAttribute({.name = QStringLiteral("property"), .indexed = true})
            .addRelationship({.name = QStringLiteral("labels"), .destination = QStringLiteral("TypeLabel"),
                              .inverse = QStringLiteral("property"), .toMany = true});
        m->addEntity(QStringLiteral("TypeLabel"))
            .addAttribute({.name = QStringLiteral("label")})
            .addRelationship({.name = QStringLiteral("property"), .destination = QStringLiteral("TypeProperty"),
                              .inverse = QStringLiteral("labels")});
        QString problem;
        const bool finished = m->finish(&problem);
        Q_ASSERT_X(finished, "WABCalendarCustomTypeModel", qPrintable(problem));
        Q_UNUSED(finished);
        return std::shared_ptr<const ManagedObjectModel>(m);
    }();
    return shared;
}

// The details that go with an error's text in a log line.
QString detailsOf(const ObjectStoreError &error)
{
    QString details = QStringLiteral("domain %1, code %2").arg(error.domain).arg(error.code);
    if (error.storeResult)
        details += QStringLiteral(", SQLite result %1").arg(error.storeResult);
    for (const ObjectStoreError &detail : error.detailedErrors)
        details += QLatin1Char('\n') + detail.description();
    return details;
}

// Logs line and presents the error itself: its text, then what the user was
// doing when it happened.
void report(const QString &line, const QString &errorText, const QString &context)
{
    log(line);
    AlertRequest request;
    request.style = AlertRequest::Style::Critical;
    request.messageText = errorText.isEmpty() ? context : errorText;
    request.informativeText = errorText.isEmpty() ? QString() : context;
    Alert::show(request, nullptr);
}

QString savingContext()
{
    return QStringLiteral("The custom types could not be saved.");
}

using Pairs = QList<std::pair<QString, QString>>;

// The (label, token) pairs of a store file, read with the current model.
bool readLabels(const QString &path, Pairs *pairs, QString *error)
{
    auto coordinator = std::make_shared<PersistentStoreCoordinator>(customTypeModel());
    ObjectStoreError storeError;
    if (!coordinator->addPersistentStore(PersistentStore::Type::SQLite, path, &storeError)) {
        *error = storeError.description();
        return false;
    }
    ManagedObjectContext context(coordinator);
    const QList<ManagedObject *> labels
        = context.executeFetchRequest(FetchRequest(QStringLiteral("TypeLabel")), &storeError);
    for (const ManagedObject *label : labels)
        pairs->append({label->valueForKey(QStringLiteral("label")).toString(),
                       WABCalendarCustomTypeModel::tokenOfLabel(label)});
    return true;
}

} // namespace

struct WABCalendarCustomTypeModel::Private
{
    QString path;
    std::shared_ptr<PersistentStoreCoordinator> coordinator;
    std::unique_ptr<ManagedObjectContext> context;
    PersistentStore *store = nullptr;

    // The rows of token; a failed fetch (reported in the name of method)
    // counts as none.
    QList<ManagedObject *> propertiesFor(const QString &token, const char *method) const
    {
        ObjectStoreError error;
        FetchRequest request(QStringLiteral("TypeProperty"),
                             Predicate::predicateWithFormat(QStringLiteral("property == %@"), {token}));
        const QList<ManagedObject *> rows = context->executeFetchRequest(request, &error);
        if (error.isError())
            report(QStringLiteral("WABCalendarCustomTypeModel,%1 error during fetch:%2\n%3")
                       .arg(QLatin1String(method), error.message, detailsOf(error)),
                   error.message, QStringLiteral("The custom types could not be read."));
        return rows;
    }
};

WABCalendarCustomTypeModel *WABCalendarCustomTypeModel::sharedInstance()
{
    static WABCalendarCustomTypeModel *instance = new WABCalendarCustomTypeModel(defaultStorePath());
    return instance;
}

QString WABCalendarCustomTypeModel::defaultStorePath()
{
    return paths::applicationSupportFolder() + QStringLiteral("/CalendarCustomType.coredata");
}

QList<std::pair<QString, QString>> WABCalendarCustomTypeModel::defaultLabels()
{
    const auto text = [](const char *key) { return localizedString(key, QStringLiteral("CustomTypeStrings")); };
    return {{text("Co-workers conference"), kWBRKTypePhoneCallConference},
            {text("Expo"), kWBRKTypeAllDay},
            {text("Follow Up"), kWBRKTypeNoneFlag},
            {text("New Idea"), kWBRKTypeNoneFour},
            {text("Get Thing Done Today"), kWBRKTypeNoneStar}};
}

WABCalendarCustomTypeModel::WABCalendarCustomTypeModel(const QString &path, QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    d->path = path;
    Pairs migrated;
    bool migrating = false;
    if (QFileInfo::exists(path)) {
        const QVariantMap metadata = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path);
        const unsigned version = metadata.value(QString::fromLatin1(versionKey)).toUInt();
        if (version < currentVersion) {
            log(QStringLiteral("*** Migrating CalendarCustomType.coredata from version:%1 to version:%2 ***")
                    .arg(version)
                    .arg(currentVersion));
            // The labels move into the new store; a file that cannot be read
            // is kept aside instead of being deleted.
            QString error;
            migrating = readLabels(path, &migrated, &error);
            const QString aside = path + QStringLiteral(".old");
            QFile::remove(aside);
            if (!migrating)
                log(QStringLiteral("WABCalendarCustomTypeModel - error when migrating CalendarCustomType.coredata:%1").arg(error));
            for (const char *suffix : {"-wal", "-shm", "-journal"})
                QFile::remove(path + QLatin1String(suffix));
            if (migrating ? !QFile::remove(path) : !QFile::rename(path, aside))
                report(QStringLiteral("WABCalendarCustomTypeModel - error when migrating CalendarCustomType.coredata:%1")
                           .arg(migrating ? QStringLiteral("the old store could not be removed")
                                      : QStringLiteral("the old store could not be moved aside")),
                       QString(), QStringLiteral("The old custom types store could not be replaced."));
        }
    }
    const bool existed = QFileInfo::exists(path);

    d->coordinator = std::make_shared<PersistentStoreCoordinator>(customTypeModel());
    d->context = std::make_unique<ManagedObjectContext>(d->coordinator);
    ObjectStoreError error;
    d->store = platform::addPersistentStoreReplacingDamaged(*d->coordinator, path, &error);
    if (!d->store) {
        report(QStringLiteral("WABCalendarCustomTypeModel,init error when adding a persistent store:%1\n%2")
                   .arg(error.message, detailsOf(error)),
               error.message, QStringLiteral("The custom types store could not be opened."));
        return;
    }
    d->coordinator->setMetadata({{QString::fromLatin1(versionKey), currentVersion}}, d->store);
    ObjectStoreError saveError;
    if (!d->context->save(&saveError))
        report(QStringLiteral("WABCalendarCustomTypeModel - error when saving context:%1").arg(saveError.description()),
               saveError.message, savingContext());

    if (migrating) {
        for (const auto &[label, token] : std::as_const(migrated))
            addLabel(label, token);
    } else if (!existed) {
        resetDefaultLabels();
    }
}

WABCalendarCustomTypeModel::~WABCalendarCustomTypeModel() = default;

bool WABCalendarCustomTypeModel::isOpen() const
{
    return d->store != nullptr;
}

std::shared_ptr<const ManagedObjectModel> WABCalendarCustomTypeModel::managedObjectModel() const
{
    return customTypeModel();
}

std::shared_ptr<PersistentStoreCoordinator> WABCalendarCustomTypeModel::persistentStoreCoordinator() const
{
    return d->coordinator;
}

ManagedObjectContext *WABCalendarCustomTypeModel::managedObjectContext() const
{
    return d->context.get();
}

PersistentStore *WABCalendarCustomTypeModel::primaryStore() const
{
    return d->store;
}

QStringList WABCalendarCustomTypeModel::labelsForProperty(const QString &token) const
{
    if (!d->store)
        return {};
    const QList<ManagedObject *> rows = d->propertiesFor(token, "labelsForProperty:");
    if (rows.isEmpty())
        return {};
    QStringList labels;
    for (const ManagedObject *label : rows.constLast()->objectsForKey(QStringLiteral("labels")))
        labels.append(label->valueForKey(QStringLiteral("label")).toString());
    std::sort(labels.begin(), labels.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return labels;
}

void WABCalendarCustomTypeModel::addLabel(const QString &label, const QString &token)
{
    if (d->store) {
        const QList<ManagedObject *> rows = d->propertiesFor(token, "addLabel:forProperty:");
        ManagedObject *property = rows.isEmpty() ? nullptr : rows.constLast();
        bool present = false;
        if (property) {
            for (const ManagedObject *existing : property->objectsForKey(QStringLiteral("labels")))
                present = present || existing->valueForKey(QStringLiteral("label")).toString() == label;
        } else {
            property = d->context->insertNewObjectForEntityForName(QStringLiteral("TypeProperty"));
            property->setValueForKey(token, QStringLiteral("property"));
        }
        if (!present) {
            ManagedObject *object = d->context->insertNewObjectForEntityForName(QStringLiteral("TypeLabel"));
            object->setValueForKey(label, QStringLiteral("label"));
            property->addObject(object, QStringLiteral("labels"));
        }
        save();
    }
    NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(changedNotification), this);
    Q_EMIT changed();
}

void WABCalendarCustomTypeModel::resetDefaultLabels()
{
    for (const auto &[label, token] : defaultLabels())
        addLabel(label, token);
}

QList<ManagedObject *> WABCalendarCustomTypeModel::allLabels() const
{
    if (!d->store)
        return {};
    return d->context->executeFetchRequest(FetchRequest(QStringLiteral("TypeLabel")));
}

QString WABCalendarCustomTypeModel::tokenOfLabel(const ManagedObject *label)
{
    const ManagedObject *property = label ? label->objectForKey(QStringLiteral("property")) : nullptr;
    return property ? property->valueForKey(QStringLiteral("property")).toString() : QString();
}

void WABCalendarCustomTypeModel::deleteLabels(const QList<ManagedObject *> &labels)
{
    for (ManagedObject *label : labels)
        d->context->deleteObject(label);
}

bool WABCalendarCustomTypeModel::save(const QString &failure)
{
    if (!d->store)
        return true;
    ObjectStoreError error;
    if (d->context->save(&error))
        return true;
    const QString line = failure.isEmpty()
        ? QStringLiteral("WABCalendarCustomTypeModel - error when saving task custom types:%1")
        : failure;
    report(line.arg(error.description()), error.message, savingContext());
    return false;
}

bool WABCalendarCustomTypeModel::hasUnsavedChanges() const
{
    return d->store && d->context->hasChanges();
}

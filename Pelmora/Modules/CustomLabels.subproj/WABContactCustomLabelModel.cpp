#include "WABContactCustomLabelModel.h"

#include "WABPropertyObject.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/objectstore/StoreRecovery.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

std::unique_ptr<WABContactCustomLabelModel> s_shared;

const QString kProperty = QStringLiteral("Property");
const QString kLabel = QStringLiteral("Label");

} // namespace

struct WABContactCustomLabelModel::Private
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    platform::PersistentStore *store = nullptr;

    // The "Property" rows of a key (the last one is used); a failed fetch is
    // told to the user, logged under the operation that asked, and finds none.
    QList<platform::ManagedObject *> rows(const QString &property, const char *operation) const
    {
        platform::FetchRequest request(kProperty, platform::Predicate::predicateWithFormat(
                                                      QStringLiteral("property == %@"), {property}));
        platform::ObjectStoreError error;
        const QList<platform::ManagedObject *> found = context->executeFetchRequest(request, &error);
        if (error.isError()) {
            WFKManagedObjectContextAdditions::presentError(error);
            platform::log(QStringLiteral("WABContactCustomLabelModel,%1 error during fetch:%2\n%3")
                              .arg(QLatin1String(operation), error.message, error.description()));
            return {};
        }
        return found;
    }
};

WABContactCustomLabelModel *WABContactCustomLabelModel::sharedInstance()
{
    if (!s_shared)
        s_shared = std::make_unique<WABContactCustomLabelModel>(defaultStorePath());
    return s_shared.get();
}

void WABContactCustomLabelModel::setSharedInstance(std::unique_ptr<WABContactCustomLabelModel> model)
{
    s_shared = std::move(model);
}

QString WABContactCustomLabelModel::defaultStorePath()
{
    return QDir(platform::paths::applicationSupportFolder()).filePath(QStringLiteral("ContactCustomLabel.coredata"));
}

std::shared_ptr<const platform::ManagedObjectModel> WABContactCustomLabelModel::managedObjectModel()
{
    static const auto model = [] {
        auto built = std::make_shared<platform::ManagedObjectModel>();
        built->addEntity(kProperty)
            .addAttribute({.name = QStringLiteral("property"), .indexed = true})
            .addRelationship({.name = QStringLiteral("labels"), .destination = kLabel,
                              .inverse = QStringLiteral("owner"), .toMany = true,
                              .deleteRule = platform::DeleteRule::Cascade});
        built->addEntity(kLabel)
            .addAttribute({.name = QStringLiteral("label")})
            .addRelationship({.name = QStringLiteral("owner"), .destination = kProperty,
                              .inverse = QStringLiteral("labels")});
        built->registerClass<WABPropertyObject>(kProperty);
        QString problem;
        const bool ok = built->finish(&problem);
        Q_ASSERT_X(ok, "WABContactCustomLabelModel", qPrintable(problem));
        Q_UNUSED(ok)
        return std::shared_ptr<const platform::ManagedObjectModel>(built);
    }();
    return model;
}

WABContactCustomLabelModel::WABContactCustomLabelModel(const QString &storePath, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    d->coordinator = std::make_shared<platform::PersistentStoreCoordinator>(managedObjectModel());
    platform::ObjectStoreError error;
    d->store = platform::addPersistentStoreReplacingDamaged(*d->coordinator, storePath, &error);
    // The file did not open. When a store stands in for it the store
    // problem has been told to the user already; without any it is told here.
    if (error.isError()) {
        if (!d->store)
            WFKManagedObjectContextAdditions::presentError(error);
        platform::log(QStringLiteral("WABContactCustomLabelModel,init error when adding a persistent store:%1\n%2")
                          .arg(error.message, error.description()));
    }
    d->context = std::make_unique<platform::ManagedObjectContext>(d->coordinator);
}

WABContactCustomLabelModel::~WABContactCustomLabelModel() = default;

platform::ManagedObjectContext *WABContactCustomLabelModel::managedObjectContext() const { return d->context.get(); }

std::shared_ptr<platform::PersistentStoreCoordinator> WABContactCustomLabelModel::persistentStoreCoordinator() const
{
    return d->coordinator;
}

platform::PersistentStore *WABContactCustomLabelModel::primaryStore() const { return d->store; }

bool WABContactCustomLabelModel::hasStore() const { return d->store != nullptr; }

std::optional<QStringList> WABContactCustomLabelModel::labels(const QString &property) const
{
    if (!d->store)
        return std::nullopt;
    const QList<platform::ManagedObject *> rows = d->rows(property, "labelsForProperty:");
    if (rows.isEmpty())
        return std::nullopt;
    QSet<QString> texts;
    for (platform::ManagedObject *label : rows.last()->objectsForKey(QStringLiteral("labels")))
        texts.insert(label->valueForKey(QStringLiteral("label")).toString());
    QStringList sorted(texts.begin(), texts.end());
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return sorted;
}

QStringList WABContactCustomLabelModel::labelsForProperty(const QString &property) const
{
    return labels(property).value_or(QStringList());
}

void WABContactCustomLabelModel::addLabel(const QString &label, const QString &property)
{
    if (!d->store)
        return;
    const QList<platform::ManagedObject *> rows = d->rows(property, "addLabel:forProperty:");
    auto *row = rows.isEmpty() ? nullptr : qobject_cast<WABPropertyObject *>(rows.last());
    if (row) {
        for (platform::ManagedObject *existing : row->objectsForKey(QStringLiteral("labels")))
            if (existing->valueForKey(QStringLiteral("label")).toString() == label) {
                d->context->save();
                return;
            }
    }
    platform::ManagedObject *entry = d->context->insertNewObjectForEntityForName(kLabel);
    entry->setValueForKey(label, QStringLiteral("label"));
    if (!row) {
        row = qobject_cast<WABPropertyObject *>(d->context->insertNewObjectForEntityForName(kProperty));
        Q_ASSERT(row);
        row->setValueForKey(property, QStringLiteral("property"));
    }
    row->addLabelsObject(entry);
    d->context->save();
}

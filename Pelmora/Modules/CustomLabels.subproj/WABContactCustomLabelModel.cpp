#include "WABContactCustomLabelModel.h"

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
#include "platform/ui/Alert.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

std::unique_ptr<WABContactCustomLabelModel> s_shared;

const QString kProperty = QStringLiteral("Property");
const QString kLabel = QStringLiteral("Label");

void presentError(const QString &text)
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = text;
    platform::Alert::show(request, nullptr);
}

} // namespace

struct WABContactCustomLabelModel::Private
{
    std::shared_ptr<platform::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<platform::ManagedObjectContext> context;
    bool hasStore = false;

    // The "Property" rows of a key (the last one is used).
    QList<platform::ManagedObject *> rows(const QString &property) const
    {
        platform::FetchRequest request(kProperty, platform::Predicate::predicateWithFormat(
                                                      QStringLiteral("property == %@"), {property}));
        platform::ObjectStoreError error;
        const QList<platform::ManagedObject *> found = context->executeFetchRequest(request, &error);
        if (!error.message.isEmpty()) {
            presentError(error.message);
            platform::log(QStringLiteral("WABContactCustomLabelModel,labelsForProperty: error during fetch:%1")
                              .arg(error.message));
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
    d->hasStore = platform::addPersistentStoreReplacingDamaged(*d->coordinator, storePath, &error) != nullptr;
    if (!d->hasStore) {
        presentError(error.message);
        platform::log(QStringLiteral("WABContactCustomLabelModel,init error when adding a persistent store:%1")
                          .arg(error.message));
    }
    d->context = std::make_unique<platform::ManagedObjectContext>(d->coordinator);
}

WABContactCustomLabelModel::~WABContactCustomLabelModel() = default;

platform::ManagedObjectContext *WABContactCustomLabelModel::managedObjectContext() const { return d->context.get(); }

std::shared_ptr<platform::PersistentStoreCoordinator> WABContactCustomLabelModel::persistentStoreCoordinator() const
{
    return d->coordinator;
}

bool WABContactCustomLabelModel::hasStore() const { return d->hasStore; }

std::optional<QStringList> WABContactCustomLabelModel::labels(const QString &property) const
{
    if (!d->hasStore)
        return std::nullopt;
    const QList<platform::ManagedObject *> rows = d->rows(property);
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
    if (!d->hasStore)
        return;
    const QList<platform::ManagedObject *> rows = d->rows(property);
    platform::ManagedObject *row = rows.isEmpty() ? nullptr : rows.last();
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
        row = d->context->insertNewObjectForEntityForName(kProperty);
        row->setValueForKey(property, QStringLiteral("property"));
    }
    row->addObject(entry, QStringLiteral("labels"));
    d->context->save();
}

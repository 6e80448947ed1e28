#include "platform/ui/ValueTransformer.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <variant>

namespace platform {

namespace {

using Entry = std::variant<std::shared_ptr<ValueTransformer>, ValueTransformer::Factory>;

struct Registry
{
    QMutex lock;
    QHash<QString, Entry> entries;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

ValueTransformer::~ValueTransformer() = default;

void ValueTransformer::setValueTransformerForName(std::shared_ptr<ValueTransformer> transformer,
                                                  const QString &name)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    if (transformer)
        r.entries.insert(name, Entry(std::move(transformer)));
    else
        r.entries.remove(name);
}

void ValueTransformer::setValueTransformerFactoryForName(Factory factory, const QString &name)
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    if (factory)
        r.entries.insert(name, Entry(factory));
    else
        r.entries.remove(name);
}

std::shared_ptr<ValueTransformer> ValueTransformer::valueTransformerForName(const QString &name)
{
    Registry &r = registry();
    Entry entry;
    {
        QMutexLocker locker(&r.lock);
        const auto it = r.entries.constFind(name);
        if (it == r.entries.constEnd())
            return nullptr;
        entry = *it;
    }
    if (const auto *factory = std::get_if<Factory>(&entry))
        return (*factory)();
    return std::get<std::shared_ptr<ValueTransformer>>(entry);
}

QStringList ValueTransformer::valueTransformerNames()
{
    Registry &r = registry();
    QMutexLocker locker(&r.lock);
    QStringList names = r.entries.keys();
    names.sort();
    return names;
}

} // namespace platform

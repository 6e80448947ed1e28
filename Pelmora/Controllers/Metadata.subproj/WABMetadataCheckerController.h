#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

// Rewrites the search metadata files of every communication, event, task and
// project, one store after the other, while a small busy panel is shown. The
// caller clears "370_ForceRebuildMetadataFiles" afterwards. Holds no state:
// callers by name share one instance, the others make their own.
class WABMetadataCheckerController : public QObject
{
    Q_OBJECT

public:
    static WABMetadataCheckerController *sharedInstance();

    struct Source
    {
        const char *className; // the service holding the store
        const char *manager;   // its operation answering the store
        // The program's own store of that kind, asked when no service of that
        // name answers: whether it wrote its files (nothing when absent).
        std::optional<bool> (*ownStore)();
    };
    // The stores in the order they are asked.
    static const QList<Source> &sources();

    // Asks each store to write its missing metadata files; a store that is
    // absent or fails does not stop the others. Answers the services asked,
    // in order, each followed by " failed" when its store answered false.
    Q_INVOKABLE QStringList rebuildMetadataFiles();
};

// The metadata index: MetadataIndex [--folder <metadata folder>] [--index <file>]
// [--importers <folder>] [--search <words>...]. Without --search it keeps the
// index in step with the folder until stopped (one server per index file: a
// second one ends at once); with it, prints the matches (path, record id,
// name), one a line.

#include "MDImporterHost.h"
#include "MDIndex.h"
#include "MDIndexServer.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/InstallLayout.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("MetadataIndex"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The metadata folder."), QStringLiteral("folder"));
    const QCommandLineOption indexFile(QStringLiteral("index"), QStringLiteral("The index file."), QStringLiteral("file"));
    const QCommandLineOption importers(QStringLiteral("importers"), QStringLiteral("The importer modules."),
                                       QStringLiteral("folder"));
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("Prints the files matching the words."));
    parser.addOptions({folder, indexFile, importers, search});
    parser.process(app);

    const QString indexPath = parser.isSet(indexFile)
        ? parser.value(indexFile)
        : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
            + QStringLiteral("/Pelmora/MetadataIndex.sqlite");
    MDIndex index(indexPath);
    if (!index.isOpen()) {
        std::fprintf(stderr, "MetadataIndex: can't open %s: %s\n", qPrintable(indexPath), qPrintable(index.lastError()));
        return 1;
    }
    if (parser.isSet(search)) {
        for (const MDIndex::Hit &hit : index.search(parser.positionalArguments().join(QLatin1Char(' '))))
            std::printf("%s\t%s\t%s\n", qPrintable(hit.path), qPrintable(hit.identifier), qPrintable(hit.displayName));
        return 0;
    }
    // One server per index: a second one leaves the index to the first.
    QLockFile serving(indexPath + QStringLiteral(".lock"));
    serving.setStaleLockTime(0);
    if (!serving.tryLock(0)) {
        std::fprintf(stderr, "MetadataIndex: %s is kept by another index server\n", qPrintable(indexPath));
        return 0;
    }
    MDImporterHost host;
    host.loadModules(parser.isSet(importers)
                         ? parser.value(importers)
                         : platform::InstallLayout::ofRunningProgram().importerFolder());
    MDIndexServer server(parser.isSet(folder) ? parser.value(folder) : platform::paths::metadataCacheFolder(), &index,
                         &host);
    server.start();
    return app.exec();
}

#include "WABStartPreload.h"

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>
#include <thread>

namespace {

struct Preload
{
    std::once_flag started;
    std::promise<void> fontsRead;
    std::shared_future<void> fonts;
    std::thread worker;
    std::mutex joining;

    // A worker still running at exit is waited for.
    ~Preload()
    {
        if (worker.joinable())
            worker.join();
    }
};

Preload &preload()
{
    static Preload instance;
    return instance;
}

void loadPluginsAhead(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == QLatin1String(".DS_Store"))
            continue;
        // Loaded here, the library stays loaded: the main thread's loader of
        // the same file finds it so, makes the plug-in's object on its own
        // thread and reports a failure itself.
        QPluginLoader loader(entry.absoluteFilePath());
        if (WABStartPreload::opensAtStart(loader))
            loader.load();
    }
}

} // namespace

void WABStartPreload::start(const QString &pluginFolder)
{
    Preload &p = preload();
    std::call_once(p.started, [&p, pluginFolder] {
        p.fonts = p.fontsRead.get_future().share();
        p.worker = std::thread([&p, pluginFolder] {
            // Qt's font database reads the same configuration with FcInit,
            // which then finds it loaded.
            FcInit();
            p.fontsRead.set_value();
            loadPluginsAhead(pluginFolder);
        });
    });
}

void WABStartPreload::waitForFonts()
{
    Preload &p = preload();
    if (p.fonts.valid())
        p.fonts.wait();
}

void WABStartPreload::waitForPlugins()
{
    Preload &p = preload();
    const std::lock_guard<std::mutex> lock(p.joining);
    if (p.worker.joinable())
        p.worker.join();
}

bool WABStartPreload::opensAtStart(QPluginLoader &loader)
{
    // The metadata is read from the file without loading the library.
    const QJsonObject metaData = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    return !metaData.value(QStringLiteral("PhonePlugin")).toBool();
}

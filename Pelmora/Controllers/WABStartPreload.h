#pragma once

#include <QString>

class QPluginLoader;

// Work of the launch that does not need the main thread, begun on a worker
// thread as soon as the process knows it is the single instance: the font
// configuration is read (the first text drawn needs it) and the installed
// plug-ins that open at start are loaded (their libraries and the kits they
// bring mapped and relocated). The main thread meanwhile registers the
// modules and builds the splash; it waits for each part where it needs it,
// and then finds it done.
class WABStartPreload
{
public:
    // Starts the worker; a second call does nothing.
    static void start(const QString &pluginFolder);
    // Return once the worker is past that part (at once when it never started).
    static void waitForFonts();
    static void waitForPlugins();

    // Whether a plug-in's library opens at start (the phone plug-ins open
    // on first use).
    static bool opensAtStart(QPluginLoader &loader);
};

#include "PHDesktopKeyBinding.h"

#include <QKeySequence>
#include <QProcess>
#include <QRegularExpression>

namespace hk = platform::hotkeys;

namespace PHDesktopKeyBinding {

namespace {

const QString schema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString customSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");

QString bindingPath(PHHotKeyCenter::Action action)
{
    static const char *const names[] = {"pelmora-sunslate", "pelmora-new-task", "pelmora-new-event"};
    return QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/%1/")
        .arg(QString::fromLatin1(names[int(action)]));
}

// gsettings with its arguments as they are: no shell sees them.
bool gsettings(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

// A GVariant text of a string.
QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

QString gnomeAccelerator(const hk::KeyCombo &combo)
{
    if (!combo.isValid())
        return {};
    const int key = hk::qtKeyForMacKeyCode(combo.keyCode);
    if (key <= 0)
        return {};
    QString text;
    if (combo.modifiers & hk::Command)
        text += QStringLiteral("<Primary>");
    if (combo.modifiers & hk::Control)
        text += QStringLiteral("<Super>");
    if (combo.modifiers & hk::Option)
        text += QStringLiteral("<Alt>");
    if (combo.modifiers & hk::Shift)
        text += QStringLiteral("<Shift>");
    return text + QKeySequence(key).toString(QKeySequence::PortableText).toLower();
}

QStringList command(const QString &program, PHHotKeyCenter::Action action)
{
    return {program, PHHotKeyCenter::commandLineSwitch(action)};
}

bool isGnome()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

bool apply(const QString &program, PHHotKeyCenter::Action action, const hk::KeyCombo &combo)
{
    if (!isGnome())
        return true;
    const QString path = bindingPath(action);
    QString list;
    if (!gsettings({QStringLiteral("get"), schema, QStringLiteral("custom-keybindings")}, &list))
        return false;
    // The list is a GVariant array of paths; ours is added once.
    QStringList paths;
    const QRegularExpression entry(QStringLiteral("'([^']*)'"));
    for (auto it = entry.globalMatch(list); it.hasNext();)
        paths << it.next().captured(1);
    if (!paths.contains(path)) {
        paths << path;
        QStringList items;
        for (const QString &p : std::as_const(paths))
            items << quoted(p);
        if (!gsettings({QStringLiteral("set"), schema, QStringLiteral("custom-keybindings"),
                        QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']')}))
            return false;
    }
    const QString relocatable = customSchema + QLatin1Char(':') + path;
    // The program path is quoted for the desktop's command-line splitting.
    QString exec = program;
    exec.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return gsettings({QStringLiteral("set"), relocatable, QStringLiteral("name"),
                      quoted(PHHotKeyCenter::name(action))})
        && gsettings({QStringLiteral("set"), relocatable, QStringLiteral("command"),
                      quoted(QLatin1Char('"') + exec + QStringLiteral("\" ") + PHHotKeyCenter::commandLineSwitch(action))})
        && gsettings({QStringLiteral("set"), relocatable, QStringLiteral("binding"), quoted(gnomeAccelerator(combo))});
}

} // namespace PHDesktopKeyBinding

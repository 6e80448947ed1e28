#include "platform/foundation/CrashFrames.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <memory>

namespace platform::crash {

namespace {

struct Mapping
{
    quint64 start = 0;
    quint64 end = 0;
    quint64 offset = 0;
    bool executable = false;
    QString path;
};

// "start-end perms offset device inode path" lines of /proc/<pid>/maps;
// only those backed by a file.
QList<Mapping> mappingsOf(const QString &mapText)
{
    QList<Mapping> mappings;
    for (const QString &line : mapText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() < 6 || !fields.at(5).startsWith(QLatin1Char('/')))
            continue;
        const QStringList range = fields.at(0).split(QLatin1Char('-'));
        if (range.size() != 2)
            continue;
        Mapping mapping;
        bool ok = true;
        bool allOk = true;
        mapping.start = range.at(0).toULongLong(&ok, 16);
        allOk = allOk && ok;
        mapping.end = range.at(1).toULongLong(&ok, 16);
        allOk = allOk && ok;
        mapping.offset = fields.at(2).toULongLong(&ok, 16);
        allOk = allOk && ok;
        mapping.executable = fields.at(1).contains(QLatin1Char('x'));
        // A path with spaces comes back whole; a replaced file says so.
        mapping.path = fields.mid(5).join(QLatin1Char(' '));
        if (allOk && !mapping.path.endsWith(QLatin1String(" (deleted)")))
            mappings.append(mapping);
    }
    return mappings;
}

QString demangled(const char *name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? QString::fromUtf8(plain.get()) : QString::fromUtf8(name);
}

// The modules of the crashed process, reported to libdwfl at the addresses
// they were loaded at, as each frame needs one.
class Modules
{
public:
    explicit Modules(QList<Mapping> mappings)
        : m_mappings(std::move(mappings))
    {
        m_dwfl = dwfl_begin(&callbacks);
        if (m_dwfl)
            dwfl_report_begin(m_dwfl);
    }
    ~Modules()
    {
        if (m_dwfl)
            dwfl_end(m_dwfl);
    }
    Modules(const Modules &) = delete;
    Modules &operator=(const Modules &) = delete;

    // "function+0xoffset in file (source:line)", or "in file+0xoffset" when
    // the file names no function there; empty for an address in no file.
    // A return address is looked up one byte before, inside its call.
    QString describe(quint64 address, bool returnAddress)
    {
        const Mapping *mapping = mappingAt(address);
        if (!mapping)
            return {};
        const QString file = QFileInfo(mapping->path).fileName();
        const QString fileOffset
            = QStringLiteral("%1+0x%2").arg(file).arg(address - mapping->start + mapping->offset, 0, 16);
        Dwfl_Module *module = moduleFor(mapping->path);
        if (!module)
            return QStringLiteral("in ") + fileOffset;
        const quint64 lookup = returnAddress && address > 0 ? address - 1 : address;
        GElf_Off offset = 0;
        GElf_Sym symbol;
        const char *name = dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
        if (!name)
            return QStringLiteral("in ") + fileOffset;
        QString text = QStringLiteral("%1+0x%2 in %3")
                           .arg(demangled(name))
                           .arg(address - (lookup - offset), 0, 16)
                           .arg(file);
        int line = 0;
        if (Dwfl_Line *source = dwfl_module_getsrc(module, lookup)) {
            if (const char *sourceFile = dwfl_lineinfo(source, nullptr, &line, nullptr, nullptr, nullptr))
                text += QStringLiteral(" (%1:%2)")
                            .arg(QFileInfo(QString::fromUtf8(sourceFile)).fileName())
                            .arg(line);
        }
        return text;
    }

private:
    const Mapping *mappingAt(quint64 address) const
    {
        for (const Mapping &mapping : m_mappings) {
            if (mapping.executable && address >= mapping.start && address < mapping.end)
                return &mapping;
        }
        return nullptr;
    }

    Dwfl_Module *moduleFor(const QString &path)
    {
        if (!m_dwfl)
            return nullptr;
        const auto known = m_modules.constFind(path);
        if (known != m_modules.constEnd())
            return *known;
        // The file's first mapping (offset 0) is where its first loadable
        // segment was placed.
        quint64 base = 0;
        bool found = false;
        for (const Mapping &mapping : m_mappings) {
            if (mapping.path == path && mapping.offset == 0 && (!found || mapping.start < base)) {
                base = mapping.start;
                found = true;
            }
        }
        Dwfl_Module *module = nullptr;
        if (found) {
            const QByteArray name = path.toLocal8Bit();
            module = dwfl_report_elf(m_dwfl, name.constData(), name.constData(), -1, base, false);
            dwfl_report_end(m_dwfl, nullptr, nullptr);
            dwfl_report_begin_add(m_dwfl);
        }
        m_modules.insert(path, module);
        return module;
    }

    static inline char *debugInfoPath = nullptr;
    static inline const Dwfl_Callbacks callbacks = { dwfl_build_id_find_elf, dwfl_standard_find_debuginfo,
        dwfl_offline_section_address, &debugInfoPath };

    QList<Mapping> m_mappings;
    Dwfl *m_dwfl = nullptr;
    QHash<QString, Dwfl_Module *> m_modules;
};

} // namespace

QString symbolisedReport(const QString &report)
{
    const QString framesTitle = QStringLiteral("\nFrames:\n");
    const QString mapTitle = QStringLiteral("\nMemory map:\n");
    const qsizetype frames = report.indexOf(framesTitle);
    const qsizetype map = report.indexOf(mapTitle, frames < 0 ? 0 : frames);
    if (frames < 0 || map < 0)
        return report;
    qsizetype mapEnd = report.indexOf(QStringLiteral("\n\n"), map + mapTitle.size());
    if (mapEnd < 0)
        mapEnd = report.size();
    Modules modules(mappingsOf(report.mid(map + mapTitle.size(), mapEnd - map - mapTitle.size())));

    static const QRegularExpression rawFrame(QStringLiteral("^#(\\d+) 0x([0-9a-f]+)( \\(guessed\\))?$"));
    const qsizetype framesStart = frames + framesTitle.size();
    QStringList lines = report.mid(framesStart, map - framesStart).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QRegularExpressionMatch match = rawFrame.match(line);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const quint64 address = match.captured(2).toULongLong(&ok, 16);
        // Only the first frame is the faulting instruction itself; the
        // others, the guessed caller too, are return addresses.
        const QString name
            = ok ? modules.describe(address, match.captured(1) != QLatin1String("0")) : QString();
        if (!name.isEmpty())
            line = QStringLiteral("#%1 0x%2 %3%4")
                       .arg(match.captured(1), match.captured(2), name, match.captured(3));
    }
    return report.left(framesStart) + lines.join(QLatin1Char('\n')) + report.mid(map);
}

} // namespace platform::crash

// Every picture the sources ask the detail rows for by name exists: the
// names given literally to WTKDetailRows::image anywhere in the tree are
// collected from the sources and each is looked up as a row would.

#include "WTKDetailRowSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The top of the source tree: above the test program's folder or the
// current one (a build folder inside the tree), else PELMORA_SOURCE_DIR.
QString sourceTree()
{
    const auto isTop = [](const QDir &dir) { return dir.exists(QStringLiteral("WexaToolKit/DetailRows.subproj")); };
    for (const QString &start : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        for (QDir dir(start); ; ) {
            if (isTop(dir))
                return dir.absolutePath();
            if (!dir.cdUp())
                break;
        }
    }
    const QString given = qEnvironmentVariable("PELMORA_SOURCE_DIR");
    return !given.isEmpty() && isTop(QDir(given)) ? given : QString();
}

// The names each source asks for, by file (relative to the top).
QMap<QString, QStringList> askedNames(const QString &top)
{
    // A call qualified by the namespace, or a bare one in a source that
    // uses the namespace (other image() functions are qualified by theirs).
    static const QRegularExpression qualified(
        QStringLiteral(R"re(WTKDetailRows::image\(\s*QStringLiteral\("([^"]+)"\)\s*\))re"));
    static const QRegularExpression bare(QStringLiteral(R"re((?<![\w:.>])image\(\s*QStringLiteral\("([^"]+)"\)\s*\))re"));
    QMap<QString, QStringList> names;
    QDirIterator files(top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(top).relativeFilePath(path);
        // Build folders hold generated copies; tests ask for what they test.
        if (relative.startsWith(QLatin1String("build")) || relative.contains(QLatin1String("/tests/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.contains(QLatin1String("WTKDetailRows")))
            continue;
        const bool usesNamespace = text.contains(QLatin1String("using namespace WTKDetailRows;"));
        for (const QRegularExpression *pattern : {&qualified, &bare}) {
            if (pattern == &bare && !usesNamespace)
                continue;
            for (auto match = pattern->globalMatch(text); match.hasNext();)
                names[relative].append(match.next().captured(1));
        }
    }
    return names;
}

} // namespace

TEST(DetailRowPictures, EveryNameTheSourcesAskForIsAPicture)
{
    const QString top = sourceTree();
    ASSERT_FALSE(top.isEmpty()) << "the source tree is not above the build folder; set PELMORA_SOURCE_DIR";
    const QMap<QString, QStringList> names = askedNames(top);
    // The section rows' add button is among them: the scan reads the calls.
    ASSERT_TRUE(names.value(QStringLiteral("WexaToolKit/DetailRows.subproj/WTKSectionEnhancedRowView.cpp"))
                    .contains(QStringLiteral("QuickAddPic.tiff")));
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        for (const QString &name : it.value())
            EXPECT_FALSE(WTKDetailRows::image(name).isNull()) << it.key().toStdString() << ": " << name.toStdString();
}

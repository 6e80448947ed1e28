#include "WTKFontAdditions.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QStringList>

namespace WTKFontAdditions {

namespace {

struct FaceName {
    QStringList families;
    bool bold = false;
    bool italic = false;
};

const QStringList &helveticaStandIns()
{
    static const QStringList standIns{QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
                                      QStringLiteral("Liberation Sans")};
    return standIns;
}

// Splits "Family-Style" into the families to try and the style flags.
FaceName faceForPostScriptName(const QString &postScriptName)
{
    FaceName face;
    const qsizetype dash = postScriptName.indexOf(QLatin1Char('-'));
    const QString family = dash < 0 ? postScriptName : postScriptName.left(dash);
    const QString style = dash < 0 ? QString() : postScriptName.mid(dash + 1);
    face.bold = style.contains(QLatin1String("Bold"));
    face.italic = style.contains(QLatin1String("Oblique")) || style.contains(QLatin1String("Italic"));
    if (family == QLatin1String("HelveticaNeue"))
        face.families = QStringList{QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica")};
    else if (family == QLatin1String("LucidaGrande"))
        face.families = QStringList{QStringLiteral("Lucida Grande")};
    else
        face.families = QStringList{family};
    // Lucida Grande has the same stand-ins as Helvetica on this platform.
    if (family.startsWith(QLatin1String("Helvetica")) || family == QLatin1String("LucidaGrande"))
        face.families += helveticaStandIns();
    return face;
}

std::optional<QString> firstInstalled(const QStringList &families)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return std::nullopt;
}

// The first installed family of a face. Listing the installed families
// walks the whole font database, and the calendar views ask for their fonts
// on every paint: the answers are kept until the application's fonts change
// (and only while an application is there to say so).
std::optional<QString> installedFamily(const FaceName &face)
{
    static QMutex mutex;
    static QHash<QStringList, std::optional<QString>> answers;
    static QPointer<QGuiApplication> watched;
    QMutexLocker lock(&mutex);
    if (!qGuiApp)
        return firstInstalled(face.families);
    if (watched != qGuiApp) {
        watched = qGuiApp;
        answers.clear();
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] {
            const QMutexLocker relock(&mutex);
            answers.clear();
        });
    }
    const auto found = answers.constFind(face.families);
    if (found != answers.cend())
        return *found;
    const std::optional<QString> family = firstInstalled(face.families);
    answers.insert(face.families, family);
    return family;
}

} // namespace

std::optional<QFont> fontWithName(const QString &postScriptName, int size)
{
    if (postScriptName.isEmpty() || size <= 0)
        return std::nullopt;
    const FaceName face = faceForPostScriptName(postScriptName);
    const std::optional<QString> family = installedFamily(face);
    if (!family)
        return std::nullopt;
    QFont font(*family);
    font.setPixelSize(size);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    return font;
}

std::optional<QFont> listFontWithSize(int size) { return fontWithName(QStringLiteral("LucidaGrande"), size); }
std::optional<QFont> detailsFont() { return fontWithName(QStringLiteral("Helvetica"), 11); }
std::optional<QFont> italicDetailsFont() { return fontWithName(QStringLiteral("Helvetica-Oblique"), 11); }
std::optional<QFont> boldDetailsFont() { return fontWithName(QStringLiteral("Helvetica-Bold"), 11); }
std::optional<QFont> detailsFontWithSize(int size) { return fontWithName(QStringLiteral("Helvetica"), size); }
std::optional<QFont> boldDetailsFontWithSize(int size) { return fontWithName(QStringLiteral("Helvetica-Bold"), size); }
std::optional<QFont> detailsNeueFont() { return fontWithName(QStringLiteral("HelveticaNeue"), 11); }
std::optional<QFont> boldDetailsNeueFont() { return fontWithName(QStringLiteral("HelveticaNeue-Bold"), 11); }
std::optional<QFont> detailsNeueFontWithSize(int size) { return fontWithName(QStringLiteral("HelveticaNeue"), size); }

std::optional<QFont> boldDetailsNeueFontWithSize(int size)
{
    // The family with the bold trait, as a font manager would convert it.
    std::optional<QFont> font = fontWithName(QStringLiteral("HelveticaNeue"), size);
    if (font)
        font->setWeight(QFont::Bold);
    return font;
}

} // namespace WTKFontAdditions

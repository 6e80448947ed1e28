#include "WABProjectPictureFile.h"

#include "WABProjectLabels.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStringList>

namespace WABProjectPictureFile {

QImage choose(QWidget *parent)
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    const QString path = QFileDialog::getOpenFileName(
        parent, WABProjectLocalizedString(QStringLiteral("Choose a Picture")), QString(),
        WABProjectLocalizedString(QStringLiteral("Images")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
            + QLatin1Char(')'));
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage squareCropped(const QImage &image, int side)
{
    if (image.isNull())
        return {};
    const int edge = qMin(image.width(), image.height());
    QImage square = image.copy((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge);
    if (edge > side)
        square = square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return square;
}

} // namespace WABProjectPictureFile

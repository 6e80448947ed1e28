#include "WABFilterRowArtwork.h"

#include "WTKImageTextCell.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A head and shoulders; the faceless person is grey.
QImage person(const QColor &body, const QColor &head)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(body.darker(140), 0.8));
    painter.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(2.5, 15.5);
    shoulders.cubicTo(2.5, 10.5, 13.5, 10.5, 13.5, 15.5);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.setBrush(head);
    painter.setPen(QPen(head.darker(150), 0.8));
    painter.drawEllipse(QRectF(4.5, 1.5, 7, 8));
    return image;
}

// Two people, one behind the other: a whole list of contacts.
QImage people()
{
    QImage image = canvas();
    QPainter painter(&image);
    const QImage back = person(QColor(150, 170, 205), QColor(230, 200, 172)).scaled(12, 12, Qt::KeepAspectRatio,
                                                                                  Qt::SmoothTransformation);
    const QImage front = person(QColor(96, 138, 200), QColor(240, 204, 170)).scaled(13, 13, Qt::KeepAspectRatio,
                                                                                   Qt::SmoothTransformation);
    painter.drawImage(QPointF(4, 0), back);
    painter.drawImage(QPointF(0, 3), front);
    return image;
}

QImage company()
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setPen(QColor(90, 100, 120));
    painter.setBrush(QColor(176, 190, 214));
    painter.drawRect(QRectF(3.5, 1.5, 9, 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 90, 130));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            painter.drawRect(QRectF(5 + column * 4, 3 + row * 3, 2, 2));
    return image;
}

// A folder with a gear: a filter that searches by itself.
QImage smartFilter(const QColor &tint)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint.darker(160), 0.8));
    painter.setBrush(tint);
    QPainterPath folder;
    folder.moveTo(0.5, 3.5);
    folder.lineTo(6, 3.5);
    folder.lineTo(7.5, 5);
    folder.lineTo(15.5, 5);
    folder.lineTo(15.5, 14.5);
    folder.lineTo(0.5, 14.5);
    folder.closeSubpath();
    painter.drawPath(folder);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF centre(8, 10);
    painter.translate(centre);
    for (int i = 0; i < 6; ++i) {
        painter.drawRect(QRectF(-0.8, -3.8, 1.6, 1.8));
        painter.rotate(60);
    }
    painter.resetTransform();
    painter.drawEllipse(centre, 2.6, 2.6);
    painter.setBrush(tint);
    painter.drawEllipse(centre, 1, 1);
    return image;
}

} // namespace

QImage WABFilterRowArtwork::image(const QString &name)
{
    QString bare = name;
    if (bare.endsWith(QLatin1String(".tiff")))
        bare.chop(5);
    if (bare == QLatin1String("Person16"))
        return person(QColor(96, 138, 200), QColor(240, 204, 170));
    // The user's own card: a person in blue.
    if (bare == QLatin1String("Me16"))
        return person(QColor(0x2f, 0x6f, 0xd0), QColor(0x2f, 0x6f, 0xd0));
    if (bare == QLatin1String("contacts"))
        return people();
    if (bare == QLatin1String("unknownPerson"))
        return person(QColor(150, 150, 150), QColor(200, 200, 200));
    if (bare == QLatin1String("Company16"))
        return company();
    if (bare == QLatin1String("SmartFilterTask16"))
        return smartFilter(QColor(120, 160, 90));
    if (bare == QLatin1String("SmartFilterEvent16"))
        return smartFilter(QColor(200, 110, 90));
    if (bare == QLatin1String("SmartFilterProject16"))
        return smartFilter(QColor(120, 130, 200));
    return {};
}

QImage WABFilterRowArtwork::findImage(bool selected)
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected ? QColor(Qt::white) : QColor(120, 120, 120);
    painter.setPen(QPen(ink, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1.5, 1.5, 7.5, 7.5));
    painter.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8.5, 8.5), QPointF(12.5, 12.5));
    return image;
}

void WABFilterRowArtwork::setFindButtonImages(WTKImageTextCell &cell)
{
    const QImage gray = findImage(false);
    const QImage white = findImage(true);
    cell.setRightActionButtonNormalImage(gray);
    cell.setRightActionButtonDownImage(gray);
    cell.setRightActionButtonSelectedImage(white);
    cell.setRightActionButtonDownSelectedImage(white);
}

void WABFilterRowArtwork::drawRowButton(QPainter &painter, const QRectF &button, bool selected,
                                        const QColor &selectionColor)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? QColor(Qt::white) : QColor(140, 155, 180));
    painter.drawEllipse(button);
    const QPointF centre = button.center();
    const qreal unit = button.width() / 14.0;
    QPen arrow(selected ? selectionColor : QColor(Qt::white), 1.8 * unit, Qt::SolidLine, Qt::RoundCap,
               Qt::RoundJoin);
    painter.setPen(arrow);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(centre + QPointF(-3.5 * unit, 0), centre + QPointF(3 * unit, 0));
    const QPointF head[] = {centre + QPointF(0, -3 * unit), centre + QPointF(3 * unit, 0),
                            centre + QPointF(0, 3 * unit)};
    painter.drawPolyline(head, 3);
    painter.restore();
}

void WABFilterRowArtwork::setRowButtonImages(WTKImageTextCell &cell)
{
    const auto picture = [](bool selected) {
        QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawRowButton(painter, QRectF(0.5, 0.5, 13, 13), selected, QColor(56, 117, 215));
        return image;
    };
    const QImage plain = picture(false);
    const QImage selected = picture(true);
    cell.setAlmostRightActionButtonNormalImage(plain);
    cell.setAlmostRightActionButtonDownImage(plain);
    cell.setAlmostRightActionButtonSelectedImage(selected);
    cell.setAlmostRightActionButtonDownSelectedImage(selected);
}

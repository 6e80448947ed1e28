#pragma once

// PDF documents made on the spot for the tests of views that show them.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

// A PDF whose pages have the given sizes in points, each filled with the
// colour (invalid: left blank) inside a margin of 10 points.
inline QByteArray makePdf(const QList<QSizeF> &pages, const QColor &fill)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(pages.first(), QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pages.at(i), QPageSize::Point));
            writer.newPage();
        }
        if (fill.isValid())
            painter.fillRect(QRectF(10, 10, pages.at(i).width() - 20, pages.at(i).height() - 20), fill);
    }
    painter.end();
    return data;
}


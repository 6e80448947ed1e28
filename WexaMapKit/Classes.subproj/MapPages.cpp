#include "MapPages.h"

#include "MapStrings.h"
#include "WCKPerson.h"

#include <QPainter>
#include <QPainterPath>

namespace MapPages {

namespace {

QString page(const QString &body)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                          "body, td, p, h1, h2 { font-family: Arial; font-size: 12px; }"
                          "h1 { font-size: 18px; } h2 { font-size: 15px; }"
                          "a { color: #3366CC; text-decoration: none; }"
                          "</style></head><body>"
                          "<table width=\"100%\" height=\"100%\">")
           + body + QStringLiteral("</table></body></html>");
}

QString centredHeading(const QString &text, const QString &after = QString())
{
    // The text view has no full-height tables: blank lines above stand in for the centring.
    QString html = page(QString());
    html.replace(QStringLiteral("<table width=\"100%\" height=\"100%\"></table>"),
                 QStringLiteral("<p><br><br><br><br><br></p><h2 align=\"center\">") + text.toHtmlEscaped()
                     + QStringLiteral("</h2>") + after);
    return html;
}

} // namespace

QString emptyPage()
{
    return centredHeading(mapString(QStringLiteral("NoMap")));
}

QString loadingPage()
{
    return centredHeading(mapString(QStringLiteral("Loading Map...")),
                          QStringLiteral("<p align=\"center\"><img src=\"") + waitImageName
                              + QStringLiteral("\" width=\"32\"></p>"));
}

QString htmlAddress(const QVariantMap &address)
{
    QStringList lines;
    for (const QString &line : WCKPerson::prettyPrintFormattedAddress(address).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

QString errorPage(const QString &title, const QString &description, const QVariantMap &address,
                  const QUrl &browserLink)
{
    QString body = QStringLiteral("<tr><td width=\"25%\" align=\"right\" valign=\"top\"><img src=\"")
                   + warningImageName + QStringLiteral("\" width=\"64\"></td><td width=\"70%\" valign=\"top\"><h1>")
                   + title.toHtmlEscaped() + QStringLiteral("</h1><p>")
                   + description.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                   + QStringLiteral("</p><p><span style=\"color: #CCCCCC\">")
                   + mapString(QStringLiteral("Address")).toHtmlEscaped() + QStringLiteral("</span><br>")
                   + htmlAddress(address) + QStringLiteral("<br>");
    if (browserLink.isValid())
        body += QStringLiteral("<a href=\"") + QString::fromUtf8(browserLink.toEncoded()).toHtmlEscaped()
                + QStringLiteral("\">") + mapString(QStringLiteral("Show Map with Web Browser")).toHtmlEscaped()
                + QStringLiteral("</a>");
    body += QStringLiteral("</p></td></tr>");
    return page(body).replace(QStringLiteral("<table width=\"100%\" height=\"100%\">"),
                              QStringLiteral("<table width=\"100%\" height=\"100%\" cellspacing=\"10\">"));
}

QImage warningImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(size / 2.0, size * 0.06);
    triangle.lineTo(size * 0.96, size * 0.9);
    triangle.lineTo(size * 0.04, size * 0.9);
    triangle.closeSubpath();
    painter.setPen(QPen(QColor(150, 110, 0), size / 32.0));
    painter.setBrush(QColor(255, 204, 0));
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(size * 0.45, size * 0.3, size * 0.1, size * 0.36), size * 0.04, size * 0.04);
    painter.drawEllipse(QPointF(size * 0.5, size * 0.77), size * 0.06, size * 0.06);
    return image;
}

QImage waitImage(int size)
{
    // A still wheel of spokes fading round the circle: the text view shows no animation.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size / 2.0, size / 2.0);
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        painter.setPen(QPen(QColor(80, 80, 80, 40 + 215 * i / (spokes - 1)), size / 12.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -size * 0.22), QPointF(0, -size * 0.42));
        painter.rotate(360.0 / spokes);
    }
    return image;
}

} // namespace MapPages

#include "PaletteColors.h"

#include <QWidget>

#include <QPainter>

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>

#include <cmath>

namespace platform {

namespace {

qreal channel(qreal c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

qreal luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

QColor mixed(const QColor &a, const QColor &b, qreal share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

} // namespace

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor withContrast(const QColor &background, const QColor &text, qreal ratio)
{
    if (contrastRatio(background, text) >= ratio)
        return background;
    // Away from the text: darker under light text, lighter under dark text.
    const QColor towards = luminance(text) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    QColor best = background;
    for (int step = 1; step <= 40; ++step) {
        best = mixed(background, towards, step / 40.0);
        if (contrastRatio(best, text) >= ratio)
            break;
    }
    return best;
}

bool isDarkPalette(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

QColor backgroundFor(const QColor &light, const QPalette &palette)
{
    if (!light.isValid() || light.alpha() == 0 || !isDarkPalette(palette))
        return light;
    float h, s, l, a;
    light.toHsl().getHslF(&h, &s, &l, &a);
    return QColor::fromHslF(h, s * 0.5f, 0.12f + (1.0f - l) * 0.45f, a);
}

QColor textFor(const QColor &dark, const QPalette &palette)
{
    if (!dark.isValid() || !isDarkPalette(palette))
        return dark;
    float h, s, l, a;
    dark.toHsl().getHslF(&h, &s, &l, &a);
    return QColor::fromHslF(h, s * 0.7f, 0.9f - l * 0.45f, a);
}

namespace {

// White to the dark base, black to light grey, hues kept and softened.
void turnLightness(QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            float h, s, l, a;
            QColor::fromRgba(line[x]).getHslF(&h, &s, &l, &a);
            line[x] = QColor::fromHslF(h, s * 0.7f, 0.12f + (1.0f - l) * 0.78f, a).rgba();
        }
    }
}

} // namespace

QImage imageFor(const QImage &light, const QPalette &palette)
{
    if (light.isNull() || !isDarkPalette(palette))
        return light;
    QImage picture = light.convertToFormat(QImage::Format_ARGB32);
    turnLightness(picture);
    return picture;
}

PaletteCanvas::PaletteCanvas(QWidget *view)
    : m_view(view)
{
    if (view && isDarkPalette(view->palette())) {
        const qreal ratio = view->devicePixelRatioF();
        m_picture = QImage(view->size() * ratio, QImage::Format_ARGB32);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
    }
}

PaletteCanvas::~PaletteCanvas()
{
    if (m_picture.isNull())
        return;
    turnLightness(m_picture);
    QPainter painter(m_view);
    painter.drawImage(QPoint(0, 0), m_picture);
}

QPaintDevice *PaletteCanvas::device()
{
    return m_picture.isNull() ? static_cast<QPaintDevice *>(m_view) : static_cast<QPaintDevice *>(&m_picture);
}

QColor sourceListBackground(const QPalette &palette)
{
    if (!isDarkPalette(palette))
        return QColor(231, 237, 246);
    return mixed(palette.color(QPalette::Base), QColor(96, 124, 168), 0.14);
}

namespace {

void tintSourceList(QAbstractItemView *view, QPalette palette)
{
    const QColor background = sourceListBackground(palette);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, background);
    view->setPalette(palette);
}

// A palette the application changes to later (the desktop turned dark)
// tints the lists again. A list has a palette of its own, so it is told
// nothing: the application is. One watcher serves every list, so that the
// application's events pass one filter whatever the number of lists.
class SourceListTints : public QObject
{
public:
    // Made with the application, and gone with it.
    static SourceListTints &instance()
    {
        static QPointer<SourceListTints> tints;
        if (!tints) {
            tints = new SourceListTints(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(tints);
        }
        return *tints;
    }
    void add(QAbstractItemView *view) { m_views.append(view); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ApplicationPaletteChange || watched != QCoreApplication::instance())
            return false;
        m_views.removeAll(nullptr);
        for (QAbstractItemView *view : std::as_const(m_views))
            tintSourceList(view, QApplication::palette(view));
        return false;
    }

private:
    using QObject::QObject;
    QList<QPointer<QAbstractItemView>> m_views;
};

} // namespace

void applySourceListLook(QAbstractItemView *view)
{
    tintSourceList(view, view->palette());
    view->setAutoFillBackground(true);
    if (!view->property("pelmoraSourceListTint").toBool()) {
        view->setProperty("pelmoraSourceListTint", true);
        SourceListTints::instance().add(view);
    }
}

} // namespace platform

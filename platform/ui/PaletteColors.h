#pragma once

#include <QColor>
#include <QImage>

class QAbstractItemView;
class QPaintDevice;
class QPalette;
class QWidget;

namespace platform {

// The contrast of two colours as WCAG 2 measures it: 1 (the same) to 21
// (black on white).
qreal contrastRatio(const QColor &a, const QColor &b);

// The background made lighter or darker, keeping its hue, until text on it
// has at least that contrast (the text's own colour kept); as close as the
// range allows.
QColor withContrast(const QColor &background, const QColor &text, qreal ratio = 4.5);

// Whether a palette is a dark one (light text on a dark window).
bool isDarkPalette(const QPalette &palette);

// The tinted background of the source lists beside the module lists, in
// the palette's lightness: the light blue-grey of a light palette, a dark
// blue-grey of a dark one.
QColor sourceListBackground(const QPalette &palette);

// A colour drawn for a light palette, as the palette wants it: the same
// in a light palette; in a dark one a background turns dark and a text
// light, keeping its hue (a white pane becomes the dark base, black text
// light grey).
QColor backgroundFor(const QColor &light, const QPalette &palette);
QColor textFor(const QColor &dark, const QPalette &palette);

// A picture drawn for a light palette, as the palette wants it: the same in
// a light palette; in a dark one its lightness turned over as the canvas
// below does (a dark glyph drawn straight on a bar turns light), hues and
// transparency kept.
QImage imageFor(const QImage &light, const QPalette &palette);

// Where a view drawn in light colours paints: the view itself in a light
// palette; in a dark one a picture whose lightness is turned over (white
// to the dark base, black text to light grey, hues kept) and drawn on the
// view when the canvas ends. For views whose drawing has many colours of
// its own (a small calendar): declare it before the painter.
class PaletteCanvas
{
public:
    explicit PaletteCanvas(QWidget *view);
    ~PaletteCanvas();
    PaletteCanvas(const PaletteCanvas &) = delete;
    PaletteCanvas &operator=(const PaletteCanvas &) = delete;

    QPaintDevice *device();

private:
    QWidget *m_view;
    QImage m_picture;
};

// Gives a source list that background (its base, active and inactive).
void applySourceListLook(QAbstractItemView *view);

} // namespace platform

#include "WABProjectRolePopUpButtonCell.h"

#include "WTKListArtwork.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

void WABProjectRolePopUpButtonCell::drawWithFrame(QPainter &painter, const QRect &frame, const QWidget *view) const
{
    if (m_drawPopUpButton) {
        const QStyle *style = view ? view->style() : QApplication::style();
        QStyleOptionComboBox option;
        if (view)
            option.initFrom(view);
        option.rect = frame;
        option.currentText = m_title;
        option.editable = false;
        option.state |= QStyle::State_Enabled;
        style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, view);
        style->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, view);
    }
    if (m_drawSpotlightLike) {
        // Loaded once, kept for the life of the process.
        static const QImage pattern = WTKListArtwork::image(QStringLiteral("SLPattern.tiff"));
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        if (!pattern.isNull())
            painter.drawImage(QRectF(frame), pattern);
        painter.restore();
    } else if (m_drawSpotlightGrayLike) {
        painter.fillRect(frame, QColor(232, 232, 232));
    }
}

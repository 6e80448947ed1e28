#include "WTKImageTextCell.h"

#include "platform/ui/PaletteColors.h"

#include "WTKListArtwork.h"
#include "WTKWindowAdditions.h"

#include "WFKBezierPathAdditions.h"
#include "WFKColorAdditions.h"
#include "WFKImageAdditions.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

QColor white(int level) { return QColor(level, level, level); }
const QColor darkGrayColor = white(85);
const QColor grayColor = white(128);
const QColor lightGrayColor = white(170);

QImage progressStrip(bool selected)
{
    static const QImage normal = WTKListArtwork::image(QStringLiteral("ProgressAnimation.png"));
    static const QImage highlighted = WTKListArtwork::image(QStringLiteral("ProgressAnimationSelected.png"));
    return selected ? highlighted : normal;
}

// A title of several lines (a summary over a schedule) is as wide as its
// widest line and as high as its lines.
QSizeF textSize(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSizeF(width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
}

void drawText(QPainter &painter, const QPointF &topLeft, const QString &text, const QFont &font,
              const QColor &color, double width = -1)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    // Each line under the one before, its tail truncated in the room the
    // text has.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString shown = width >= 0 ? metrics.elidedText(lines.at(i), Qt::ElideRight, width) : lines.at(i);
        painter.drawText(QPointF(topLeft.x(), topLeft.y() + i * metrics.lineSpacing() + metrics.ascent()), shown);
    }
    painter.restore();
}

} // namespace

using CellColours = WTKImageTextColours;

// ---- Context -----------------------------------------------------------------

WTKImageTextDrawContext WTKImageTextDrawContext::forWidget(const QWidget *view)
{
    WTKImageTextDrawContext context;
    if (!view)
        return context;
    // Item views paint on their viewport; the view is its parent.
    const QWidget *list = view;
    if (!qobject_cast<const QAbstractItemView *>(list) && list->parentWidget()
        && qobject_cast<const QAbstractItemView *>(list->parentWidget()))
        list = list->parentWidget();
    context.inOutlineView = qobject_cast<const QTreeView *>(list) != nullptr;
    context.inTableView = context.inOutlineView || qobject_cast<const QTableView *>(list) != nullptr;
    context.isFirstResponder = list->hasFocus();
    context.palette = list->palette();
    context.windowIsKey = WTKWindowAdditions::isKeyWindow(list);
    context.windowLooksActive = WTKWindowAdditions::windowHasActiveAppearance(list);
    context.applicationActive = QApplication::applicationState() == Qt::ApplicationActive
        || QApplication::activeWindow() != nullptr;
    return context;
}

// ---- Pop-up ------------------------------------------------------------------

QString WTKImageTextPopUp::displayedTitle() const
{
    return selectedIndex >= 0 && selectedIndex < items.size() ? items[selectedIndex] : title;
}

void WTKImageTextPopUp::draw(QPainter &painter, const QRectF &frame) const
{
    if (frame.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor face = highlighted ? QColor(200, 214, 236) : QColor(250, 250, 250);
    painter.setPen(QPen(grayColor, 1));
    painter.setBrush(face);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The double arrow at the right end.
    const double ax = frame.right() - 7;
    const double cy = frame.center().y();
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? darkGrayColor : lightGrayColor);
    painter.drawPolygon(QPolygonF{QPointF(ax - 3, cy - 1), QPointF(ax + 3, cy - 1), QPointF(ax, cy - 4)});
    painter.drawPolygon(QPolygonF{QPointF(ax - 3, cy + 1), QPointF(ax + 3, cy + 1), QPointF(ax, cy + 4)});
    painter.restore();
    const QFontMetricsF metrics(font);
    drawText(painter, QPointF(frame.x() + 4, frame.y() + (frame.height() - metrics.height()) / 2), displayedTitle(),
             font, enabled ? Qt::black : lightGrayColor, frame.width() - 16);
}

QMenu *WTKOpenImageTextPopUp(const std::shared_ptr<WTKImageTextPopUp> &popUp, const QRectF &frame, QWidget *view)
{
    if (!popUp || !view || !popUp->enabled)
        return nullptr;
    auto *menu = new QMenu(view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFont(popUp->font);
    const std::weak_ptr<WTKImageTextPopUp> weak = popUp;
    QAction *selected = nullptr;
    for (int i = 0; i < popUp->items.size(); ++i) {
        QAction *action = menu->addAction(popUp->items[i]);
        action->setCheckable(true);
        action->setChecked(i == popUp->selectedIndex);
        if (i == popUp->selectedIndex)
            selected = action;
        QObject::connect(action, &QAction::triggered, menu, [weak, i] {
            const std::shared_ptr<WTKImageTextPopUp> shown = weak.lock();
            if (!shown)
                return;
            shown->selectedIndex = i;
            if (shown->activated)
                shown->activated(i);
        });
    }
    QObject::connect(menu, &QMenu::aboutToHide, menu, [weak] {
        if (const std::shared_ptr<WTKImageTextPopUp> shown = weak.lock())
            shown->highlighted = false;
    });
    // Item views give their own widget; the frame is in their viewport's
    // coordinates.
    auto *list = qobject_cast<QAbstractItemView *>(view);
    const QWidget *surface = list ? list->viewport() : view;
    menu->popup(surface->mapToGlobal(frame.topLeft().toPoint()), selected);
    return menu;
}

// ---- Layout --------------------------------------------------------------------

namespace WTKImageTextCellLayout {

double progressCellSizeFromSize(double rowHeight)
{
    if (rowHeight <= 18)
        return 16;
    if (rowHeight <= 24)
        return 20;
    return 24;
}

AccessoryFrames accessoryFrames(const QRectF &frame, const AccessoryInput &input)
{
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    const double aw = input.rightWidth, sw = input.secondWidth;
    const double pw = input.popUpSize.width(), ph = input.popUpSize.height();
    const double s = progressCellSizeFromSize(h);
    const double rightRoom = input.showRight ? aw + input.rightGap : 0;
    AccessoryFrames frames;
    frames.rightButton = QRectF(x + w - aw - 2, y, aw, h);
    frames.secondButton = QRectF(x + w - rightRoom - sw - 2, y, sw, h);
    frames.popUp = QRectF(x + w - rightRoom - (input.showSecond ? sw : 0) - 2 - pw, y + std::floor((h - ph) / 2), pw, ph);
    frames.progress = QRectF(x + w - s, y + std::floor((h - s) / 2), s, s);
    double contentWidth = w;
    if (input.showRight)
        contentWidth -= aw + input.rightGap;
    if (input.showSecond)
        contentWidth -= sw + 2;
    if (input.showPopUp)
        contentWidth -= pw + 2;
    if (input.showProgress)
        contentWidth -= s + 2;
    frames.content = QRectF(x, y, std::max(0.0, contentWidth), h);
    return frames;
}

QRectF selectionBarRect(const QRectF &content, const QRectF &frame, bool inOutlineView, const AccessoryInput &input)
{
    const double s = progressCellSizeFromSize(frame.height());
    double width = (inOutlineView ? content.x() : 0) + content.width();
    if (input.showProgress)
        width += s + 2;
    if (input.showRight)
        width += input.rightWidth + input.rightGap;
    if (input.showSecond)
        width += input.secondWidth + 2;
    return QRectF(inOutlineView ? 0 : content.x(), content.y() + 1, width, content.height() - 1);
}

double badgeWidth(double textWidth)
{
    return std::max(20.0, textWidth + 9);
}

QRectF titleRect(const QRectF &content, std::optional<QSizeF> iconSize, double tabWidth, bool groupRowInTable)
{
    if (iconSize) {
        const double slice = iconSize->width() + 4 + tabWidth;
        return QRectF(content.x() + slice, content.y(), std::max(0.0, content.width() - slice), content.height());
    }
    if (groupRowInTable)
        return QRectF(tabWidth + 5, 0, content.width() + 11 - tabWidth, content.height());
    return content;
}

double textTopOffset(double contentHeight, double textHeight, double deltaTopAlignment, bool topAligned)
{
    const double centred = std::ceil((contentHeight - textHeight) / 2);
    return (centred <= 0 || topAligned) ? deltaTopAlignment : centred;
}

SecondPart secondPartLayout(const QRectF &content, double titleRoomWidth, const QSizeF &textSize, int characters,
                            bool badgeStyle, double deltaTopAlignment, bool topAligned)
{
    SecondPart part;
    if (!(titleRoomWidth > textSize.width() + 40)) {
        part.titleRoomWidth = titleRoomWidth - 3;
        return part;
    }
    part.drawn = true;
    part.titleRoomWidth = titleRoomWidth - (textSize.width() + 20);
    const double d2 = textTopOffset(content.height(), textSize.height(), deltaTopAlignment, topAligned);
    const double bw = badgeWidth(textSize.width());
    const double x2 = content.x() + content.width() - bw;
    const double y2 = content.y() + d2;
    if (badgeStyle) {
        part.badge = QRectF(x2 - 4, y2, bw, textSize.height());
        part.centredInBadge = characters == 1;
        part.textOrigin = part.centredInBadge
            ? QPointF(part.badge.x() + (bw - textSize.width()) / 2, y2)
            : QPointF(x2, y2);
    } else {
        part.textOrigin = QPointF(x2 + 3, y2);
    }
    return part;
}

QPointF iconOrigin(const QRectF &content, double tabWidth, const QSizeF &iconSize, bool topAligned)
{
    const double h = topAligned ? 17 : content.height();
    // The corner below the icon sits at this y; the icon goes above it.
    const double bottom = content.y() + std::ceil((h + iconSize.height()) / 2);
    return QPointF(content.x() + tabWidth + 3, bottom - iconSize.height());
}

QRectF editingFrame(const QRectF &frame, std::optional<QSizeF> iconSize, double tabWidth)
{
    const double slice = (iconSize ? iconSize->width() : 0) + 4 + tabWidth;
    return QRectF(frame.x() + slice, frame.y() + 3, std::max(0.0, frame.width() - slice), frame.height() - 5);
}

QRectF interiorFrame(const QRectF &frame, double cellHeight)
{
    return QRectF(frame.x(), frame.y() + (frame.height() - cellHeight) / 2, frame.width(), cellHeight);
}

} // namespace WTKImageTextCellLayout

using namespace WTKImageTextCellLayout;

// ---- The cell -------------------------------------------------------------------

WTKImageTextCell::WTKImageTextCell()
    : m_font(WTKButtonCellBase::systemFont(13))
{
}

WTKImageTextCell::~WTKImageTextCell() = default;
WTKImageTextCell::WTKImageTextCell(const WTKImageTextCell &) = default;
WTKImageTextCell &WTKImageTextCell::operator=(const WTKImageTextCell &) = default;

void WTKImageTextCell::setFont(const QFont &font)
{
    if (font == WTKButtonCellBase::systemFont(11))
        m_deltaTopAlignment = 2;
    else if (font == WTKButtonCellBase::systemFont(13))
        m_deltaTopAlignment = 1;
    m_font = font;
}

void WTKImageTextCell::setImageFromName(const QString &name, const QString &bundle)
{
    m_image = WFKImageAdditions::imageNamed(name, bundle);
}

std::shared_ptr<ActionButtonCell> WTKImageTextCell::setupActionButton()
{
    auto button = std::make_shared<ActionButtonCell>();
    button->setTitle(QString());
    button->setImage(WTKListArtwork::image(QStringLiteral("arrow.tiff")));
    button->setAlternateImage(WTKListArtwork::image(QStringLiteral("arrowdown.tiff")));
    button->setImagePosition(WTKImagePosition::ImageOnly);
    return button;
}

void WTKImageTextCell::setShowActionCell(bool show)
{
    m_showActionCell = show;
    if (show && !m_rightActionButton)
        m_rightActionButton = setupActionButton();
}

void WTKImageTextCell::setShowSecondActionCell(bool show)
{
    m_showSecondActionCell = show;
    if (show && !m_almostRightActionButton)
        m_almostRightActionButton = setupActionButton();
}

void WTKImageTextCell::setShowPopupCell(bool show)
{
    m_showPopupCell = show;
    m_popUpSize = QSizeF(100, 13);
    if (show && !m_popUpButton) {
        m_popUpButton = std::make_shared<WTKImageTextPopUp>();
        m_popUpButton->font = WTKButtonCellBase::systemFont(11);
    }
}

bool WTKImageTextCell::rightActionButtonHighlighted(const WTKImageTextDrawContext &context) const
{
    return m_highlighted && context.applicationActive
        && (context.isFirstResponder || m_drawPatternBackground || m_drawMailPatternBackground);
}

void WTKImageTextCell::setShowProgressCell(bool show)
{
    m_showProgressCell = show;
    if (show)
        setShowActionCell(false);
}

void WTKImageTextCell::setIsTracked(bool tracked)
{
    if (m_rightActionButton)
        m_rightActionButton->setIsTracked(tracked);
    if (m_almostRightActionButton)
        m_almostRightActionButton->setIsTracked(tracked);
}

bool WTKImageTextCell::mouseUp(const QPointF &point, QWidget *controlView)
{
    if (m_rightActionButton && m_rightActionButton->mouseUp(point, controlView))
        return true;
    return m_almostRightActionButton && m_almostRightActionButton->mouseUp(point, controlView);
}

void WTKImageTextCell::setRightActionImagePosition(WTKImagePosition position)
{
    if (!m_rightActionButton)
        m_rightActionButton = setupActionButton();
    m_rightActionButton->setImagePosition(position);
}

#define WTK_FORWARD_TO_BUTTON(method, button, forward, Type)                                      \
    void WTKImageTextCell::method(Type value)                                                      \
    {                                                                                              \
        if (!button)                                                                               \
            button = setupActionButton();                                                          \
        button->forward(value);                                                                    \
    }

WTK_FORWARD_TO_BUTTON(setRightActionButtonAction, m_rightActionButton, setAction, const QByteArray &)
WTK_FORWARD_TO_BUTTON(setRightActionButtonTarget, m_rightActionButton, setTarget, QObject *)
WTK_FORWARD_TO_BUTTON(setRightActionButtonNormalImage, m_rightActionButton, setNormalImage, const QImage &)
WTK_FORWARD_TO_BUTTON(setRightActionButtonSelectedImage, m_rightActionButton, setSelectedImage, const QImage &)
WTK_FORWARD_TO_BUTTON(setRightActionButtonDownImage, m_rightActionButton, setDownImage, const QImage &)
WTK_FORWARD_TO_BUTTON(setRightActionButtonDownSelectedImage, m_rightActionButton, setDownSelectedImage, const QImage &)

void WTKImageTextCell::setRightActionButtonArrowImages(bool hud)
{
    const QString suffix = hud ? QStringLiteral("HUD.tiff") : QStringLiteral(".tiff");
    setRightActionButtonNormalImage(WTKListArtwork::image(QStringLiteral("arrow") + suffix));
    setRightActionButtonSelectedImage(WTKListArtwork::image(QStringLiteral("arrowselected") + suffix));
    setRightActionButtonDownImage(WTKListArtwork::image(QStringLiteral("arrowdown") + suffix));
    setRightActionButtonDownSelectedImage(WTKListArtwork::image(QStringLiteral("arrowdownselected") + suffix));
}
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonAction, m_almostRightActionButton, setAction, const QByteArray &)
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonTarget, m_almostRightActionButton, setTarget, QObject *)
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonNormalImage, m_almostRightActionButton, setNormalImage, const QImage &)
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonSelectedImage, m_almostRightActionButton, setSelectedImage,
                      const QImage &)
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonDownImage, m_almostRightActionButton, setDownImage, const QImage &)
WTK_FORWARD_TO_BUTTON(setAlmostRightActionButtonDownSelectedImage, m_almostRightActionButton, setDownSelectedImage,
                      const QImage &)
#undef WTK_FORWARD_TO_BUTTON

AccessoryInput WTKImageTextCell::accessoryInput() const
{
    // A button without an image has no width.
    auto imageWidth = [](const std::shared_ptr<ActionButtonCell> &button) {
        return button ? double(button->normalImage().width()) : 0.0;
    };
    AccessoryInput input;
    input.showRight = m_showActionCell && m_rightActionButton;
    input.rightWidth = imageWidth(m_rightActionButton);
    input.rightGap = rightActionButtonGap();
    input.showSecond = m_showSecondActionCell && m_almostRightActionButton;
    input.secondWidth = imageWidth(m_almostRightActionButton);
    input.showPopUp = m_showPopupCell && m_popUpButton;
    input.popUpSize = m_popUpSize;
    input.showProgress = m_showProgressCell;
    return input;
}

AccessoryFrames WTKImageTextCell::accessoryFrames(const QRectF &frame) const
{
    return WTKImageTextCellLayout::accessoryFrames(frame, accessoryInput());
}

QString WTKImageTextCell::title() const
{
    return m_mainPartTitle.isNull() ? m_stringValue : m_mainPartTitle;
}

QSizeF WTKImageTextCell::cellSize() const
{
    const QSizeF text = textSize(title(), m_font);
    return QSizeF(text.width() + (m_image.isNull() ? 0 : m_image.width()) + 4, text.height());
}

QRectF WTKImageTextCell::editingFrame(const QRectF &frame) const
{
    const std::optional<QSizeF> icon = m_image.isNull() ? std::nullopt : std::optional<QSizeF>(QSizeF(m_image.size()));
    return WTKImageTextCellLayout::editingFrame(frame, icon, m_tabWidth);
}

QRectF WTKImageTextCell::expansionFrame(const QRectF &listExpansionFrame) const
{
    if (listExpansionFrame.topLeft() == QPointF(0, 0))
        return QRectF();
    const QSizeF text = textSize(title(), m_font);
    return QRectF(listExpansionFrame.topLeft(), QSizeF(text.width() + 10, text.height() + 6));
}

void WTKImageTextCell::drawWithExpansionFrame(QPainter &painter, const QRectF &frame) const
{
    drawText(painter, frame.topLeft() + QPointF(2, 3), title(), m_font, m_textColor);
}

void WTKImageTextCell::drawInterior(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    draw(painter, interiorFrame(frame, cellSize().height()), context);
}

void WTKImageTextCell::drawNeedsLine(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context) const
{
    const double x = context.inOutlineView ? 3 : frame.x() + 3;
    const double width = context.inOutlineView ? frame.x() + frame.width() - 6 : frame.width() - 6;
    painter.fillRect(QRectF(x, frame.y() + 9, width, 1), lightGrayColor);
    painter.fillRect(QRectF(x, frame.y() + 10, width, 1), Qt::white);
}

void WTKImageTextCell::drawSelectionBar(QPainter &painter, const QRectF &content, const QRectF &frame,
                                        const WTKImageTextDrawContext &context, CellColours &colours) const
{
    using namespace WFKColorAdditions;
    const QRectF bar = selectionBarRect(content, frame, context.inOutlineView, accessoryInput());
    QColor from, to, line;
    if (context.isFirstResponder && context.windowIsKey) {
        from = lighterBlueGradientColor();
        to = darkerBlueGradientColor();
        line = QColor(61, 123, 218);
    } else if (context.windowLooksActive) {
        from = lighterNotFirstResponderBlueGradientColor();
        to = darkerNotFirstResponderBlueGradientColor();
        line = QColor::fromRgbF(0.569, 0.627, 0.753);
    } else {
        from = white(171);
        to = white(122);
        line = white(126);
        colours.secondPart = lightGrayColor;
    }
    QPainterPath path;
    path.addRect(bar);
    WFKBezierPathAdditions::linearGradientWithStartColor(painter, path, from, to);
    painter.fillRect(QRectF(bar.x(), content.y(), bar.width(), 1), line);
}

QColor WTKImageTextCell::titleEmbossColour(const QColor &titleColour) const
{
    Q_UNUSED(titleColour)
    if (m_highlighted && m_drawPatternBackground)
        return QColor::fromRgbF(0.3, 0.3, 0.3);
    if (m_groupPattern)
        return Qt::white;
    if (m_hudGroupPattern)
        return Qt::black;
    return {};
}

void WTKImageTextCell::drawAquaPattern(QPainter &painter, const QRectF &content, const WTKImageTextDrawContext &context)
{
    static const QImage aqua = WTKListArtwork::image(QStringLiteral("AquaProgress.tiff"));
    const QRectF covered = context.inOutlineView
        ? QRectF(0, content.y(), (content.x() + content.width()) * m_progressValue, content.height())
        : QRectF(content.x(), content.y(), content.width() * m_progressValue, content.height());
    if (!aqua.isNull() && covered.width() > 0)
        painter.drawImage(covered, aqua);
}

void WTKImageTextCell::drawBackground(QPainter &painter, const QRectF &content, const QRectF &frame,
                                      const WTKImageTextDrawContext &context, CellColours &colours)
{
    using namespace WFKColorAdditions;
    // Shapes that run across an outline start at its left edge.
    const QRectF outlineWide = context.inOutlineView
        ? QRectF(0, content.y(), content.x() + content.width(), content.height())
        : content;
    if (m_drawAquaPattern) {
        drawAquaPattern(painter, content, context);
    } else if (m_drawBezierBackground) {
        const QRectF shape = m_highlighted
            ? QRectF(content.x() + content.width() - content.height(), content.y(), content.height(), content.height())
            : outlineWide;
        const QPainterPath path = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(shape, 8);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selectedBgColor.isValid())
            WFKBezierPathAdditions::linearGradientWithStartColor(painter, path, highlightWithLevel(m_selectedBgColor, 0.6),
                                                                 highlightWithLevel(m_selectedBgColor, 0.3));
        else
            painter.fillPath(path, QColor(191, 216, 250));
        painter.restore();
        if (m_highlighted)
            colours.title = m_hudMode ? Qt::black : Qt::white;
    } else if (m_drawPatternBackground) {
        colours.secondPart = Qt::white;
        if (m_highlighted) {
            colours.title = Qt::white;
            colours.secondPart = mailLikeBulleColor();
            colours.badge = Qt::white;
            drawSelectionBar(painter, content, frame, context, colours);
        }
    } else if (m_hudGroupPattern) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_tabWidth != 0) {
            if (m_highlighted)
                WFKBezierPathAdditions::linearGradientWithStartColor(
                    painter, WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(content, 3),
                    lighterBlueGradientColor(), darkerBlueGradientColor());
        } else {
            WFKBezierPathAdditions::linearGradientWithStartColor(
                painter, WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(content, 2), white(69), white(62));
            painter.fillRect(QRectF(content.x() + 2, content.y(), content.width() - 4, 1), white(88));
            painter.fillRect(QRectF(content.x() + 2, content.y() + content.height() - 1, content.width() - 4, 1),
                             white(42));
        }
        painter.restore();
    } else if (m_drawMailPatternBackground) {
        if (m_highlighted) {
            // The bar may grey the second part out in an inactive window.
            colours.title = Qt::white;
            colours.secondPart = Qt::white;
            drawSelectionBar(painter, content, frame, context, colours);
        }
    } else if (m_drawSLPattern) {
        static const QImage pattern = WTKListArtwork::image(QStringLiteral("SLPattern.tiff"));
        if (!pattern.isNull())
            painter.drawImage(outlineWide, pattern);
        colours.title = Qt::white;
        colours.secondPart = Qt::white;
    } else if (hasSLGrayStyle()) {
        painter.fillRect(outlineWide, white(232));
        colours.title = grayColor;
        colours.secondPart = grayColor;
    } else if (m_hudMode) {
        colours.title = colours.secondPart = m_highlighted ? white(37) : QColor(Qt::white);
    } else if (m_highlighted && context.isFirstResponder && context.windowIsKey) {
        colours.title = colours.secondPart = Qt::white;
    }
}

void WTKImageTextCell::draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    if (m_needsLine) {
        drawNeedsLine(painter, frame, context);
        return;
    }
    const AccessoryFrames frames = accessoryFrames(frame);
    const QRectF content = frames.content;

    CellColours colours;
    colours.title = platform::textFor(m_textColor, context.palette);
    colours.secondPart = platform::textFor(m_secondPartColorAsTextColor ? m_textColor : darkGrayColor, context.palette);
    colours.badge = context.windowLooksActive ? WFKColorAdditions::mailLikeBulleColor() : lightGrayColor;
    drawBackground(painter, content, frame, context, colours);
    adjustColours(colours, context);

    const QImage icon = shownIcon();
    const std::optional<QSizeF> iconSize = icon.isNull() ? std::nullopt : std::optional<QSizeF>(QSizeF(icon.size()));
    QRectF room;
    const SecondPart part = textLayout(content, context, room);

    // The second part first: it takes its room from the title's.
    if (part.drawn) {
        if (m_drawPatternBackground) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            const QPainterPath badge = WFKBezierPathAdditions::bezierPathWithRoundCorneredRect(
                part.badge, std::floor(part.badge.height() / 2));
            if (colours.badgeEnd.isValid())
                WFKBezierPathAdditions::linearGradientWithStartColor(painter, badge, colours.badge, colours.badgeEnd);
            else
                painter.fillPath(badge, colours.badge);
            painter.restore();
        }
        const QFont partFont = m_secondPartFont.value_or(m_font);
        const QColor partEmboss = secondPartEmbossColour(colours.secondPart);
        if (partEmboss.isValid())
            drawText(painter, part.textOrigin + QPointF(0, 1), m_secondPartTitle, partFont, partEmboss);
        drawText(painter, part.textOrigin, m_secondPartTitle, partFont, colours.secondPart);
    }

    // The title.
    const QFont titleFont = shownTitleFont();
    const QString text = title();
    const QPointF at = titleOrigin(content, room);
    const double roomWidth = std::max(0.0, room.width());
    const QColor emboss = titleEmbossColour(colours.title);
    if (emboss.isValid())
        drawText(painter, at + QPointF(0, 1), text, titleFont, emboss, roomWidth);
    drawText(painter, at, text, titleFont, colours.title, roomWidth);

    // The icon.
    if (iconSize) {
        const QRectF slice(content.x(), content.y(), iconSize->width() + 4 + m_tabWidth, content.height());
        if (m_drawsBackground)
            painter.fillRect(slice, m_backgroundColor);
        painter.drawImage(iconOrigin(content, m_tabWidth, *iconSize, m_isTopAligned && iconFollowsTopAlignment()), icon);
    }

    drawAccessories(painter, frame, context);
}

QPointF WTKImageTextCell::titleOrigin(const QRectF &content, const QRectF &room) const
{
    const QSizeF titleSize = textSize(title(), shownTitleFont());
    const double d = textTopOffset(content.height(), titleSize.height(), m_deltaTopAlignment, m_isTopAligned);
    return (m_alignment & Qt::AlignRight) ? QPointF(room.x() + room.width() - titleSize.width() - 3, room.y() + d)
                                          : QPointF(room.x() + 3, content.y() + d);
}

QPointF WTKImageTextCell::titleOrigin(const QRectF &frame, const WTKImageTextDrawContext &context) const
{
    const QRectF content = accessoryFrames(frame).content;
    QRectF room;
    textLayout(content, context, room);
    return titleOrigin(content, room);
}

QImage WTKImageTextCell::shownIcon() const
{
    return (m_highlighted && !m_alternateImage.isNull()) ? m_alternateImage : m_image;
}

QFont WTKImageTextCell::shownTitleFont() const
{
    QFont titleFont = m_font;
    if (m_highlighted && m_drawPatternBackground && m_boldFont)
        titleFont = *m_boldFont;
    titleFont.setStrikeOut(m_isLined);
    return titleFont;
}

SecondPart WTKImageTextCell::textLayout(const QRectF &content, const WTKImageTextDrawContext &context,
                                        QRectF &titleRoom) const
{
    const QImage icon = shownIcon();
    const std::optional<QSizeF> iconSize = icon.isNull() ? std::nullopt : std::optional<QSizeF>(QSizeF(icon.size()));
    titleRoom = titleRect(content, iconSize, m_tabWidth, m_groupPattern && context.inTableView);
    if (m_secondPartTitle.isNull()) {
        titleRoom.setWidth(titleRoom.width() - 3);
        return {};
    }
    const QFont secondFont = m_secondPartFont.value_or(m_font);
    const SecondPart part = secondPartLayout(content, titleRoom.width(), textSize(m_secondPartTitle, secondFont),
                                             m_secondPartTitle.size(), m_drawPatternBackground, m_deltaTopAlignment,
                                             m_isTopAligned);
    titleRoom.setWidth(part.titleRoomWidth);
    return part;
}

bool WTKImageTextCell::titleIsTruncated(const QRectF &frame, const WTKImageTextDrawContext &context) const
{
    if (m_needsLine || frame.isEmpty())
        return false;
    QRectF room;
    textLayout(accessoryFrames(frame).content, context, room);
    return textSize(title(), shownTitleFont()).width() > std::max(0.0, room.width());
}

void WTKImageTextCell::drawAccessories(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    const AccessoryFrames frames = accessoryFrames(frame);
    if (m_showProgressCell) {
        const QImage strip = progressStrip(m_highlighted);
        const int size = WTKListArtwork::progressFrameSize;
        const QRectF source(0, size * m_progressIndex, size, size);
        if (!strip.isNull())
            painter.drawImage(frames.progress, strip, source);
        const qint64 lastFrame = progressStrip(true).height() / size - 1;
        if (++m_progressIndex > lastFrame)
            m_progressIndex = 0;
        return;
    }
    const WTKCellDrawContext buttonContext;
    if (m_showActionCell && m_rightActionButton) {
        m_rightActionButton->setHighlighted(rightActionButtonHighlighted(context));
        m_rightActionButton->draw(painter, rightActionButtonFrame(frames.rightButton), buttonContext);
    }
    const bool focusedHighlight = m_highlighted && context.isFirstResponder && context.applicationActive;
    if (m_showSecondActionCell && m_almostRightActionButton) {
        m_almostRightActionButton->setHighlighted(focusedHighlight);
        m_almostRightActionButton->draw(painter, frames.secondButton, buttonContext);
    }
    if (m_showPopupCell && m_popUpButton) {
        m_popUpButton->highlighted = focusedHighlight;
        m_popUpButton->draw(painter, frames.popUp);
    }
}

bool WTKImageTextCell::trackMouse(const QPointF &point, const QRectF &frame, QWidget *controlView, bool untilMouseUp)
{
    if (frame.isEmpty() || !untilMouseUp)
        return false;
    const AccessoryFrames frames = accessoryFrames(frame);
    const double h = frame.height();
    // A button takes clicks right of its left edge, within the height of
    // its image centred on the row.
    auto hits = [&](const QRectF &buttonFrame, double imageHeight) {
        return point.x() >= buttonFrame.x() && point.y() >= frame.y() + std::ceil((h - imageHeight) / 2)
            && point.y() <= frame.y() + std::ceil((h + imageHeight) / 2);
    };
    if (m_rightActionButton && m_showActionCell) {
        if (hits(frames.rightButton, m_rightActionButton->normalImage().height()))
            return m_rightActionButton->trackMouse(frames.rightButton, controlView);
        m_rightActionButton->setIsTracked(false);
    }
    if (m_almostRightActionButton && !m_almostRightActionButton->normalImage().isNull() && m_showSecondActionCell) {
        if (hits(frames.secondButton, m_almostRightActionButton->normalImage().height()))
            return m_almostRightActionButton->trackMouse(frames.secondButton, controlView);
        m_almostRightActionButton->setIsTracked(false);
    }
    if (m_popUpButton && m_showPopupCell && hits(frames.popUp, m_popUpSize.height())) {
        m_popUpButton->highlighted = true;
        WTKOpenImageTextPopUp(m_popUpButton, QRectF(frames.popUp.x(), frame.y(), m_popUpSize.width(), h), controlView);
        return true;
    }
    return false;
}

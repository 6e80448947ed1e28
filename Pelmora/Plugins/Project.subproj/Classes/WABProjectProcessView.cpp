#include "WABProjectProcessView.h"

#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>

#include "WABProjectProcessArtwork.h"
#include "WABProjectStepGeometry.h"
#include "WABProjectStepsSegmentedCell.h"
#include "WABProjectStepsSegmentedControl.h"

#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WFKImageAdditions.h"
#include "WTKMetalTextField.h"
#include "WTKShadowAdditions.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace WABProjectStepGeometry;

namespace {

// Two dark columns at the inner edge of a scroll button.
class ShadowView : public QWidget
{
public:
    ShadowView(bool left, QWidget *parent)
        : QWidget(parent)
        , m_left(left)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(m_left ? 0 : 3, 0, 1, height()), QColor::fromRgbF(0, 0, 0, 0.4));
        p.fillRect(QRectF(m_left ? 1 : 2, 0, 1, height()), QColor::fromRgbF(0, 0, 0, 0.2));
    }

private:
    bool m_left;
};

void fillGradient(QPainter &painter, const QRectF &rect, const QColor &bottom, const QColor &top)
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, bottom);
    gradient.setColorAt(1, top);
    painter.fillRect(rect, gradient);
}

QColor grey(qreal white)
{
    return QColor::fromRgbF(white, white, white);
}

QIcon buttonIcon(const QString &normal, const QString &pressed)
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(WABProjectProcessArtwork::image(normal)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(WABProjectProcessArtwork::image(pressed)), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap::fromImage(WABProjectProcessArtwork::image(pressed)), QIcon::Normal, QIcon::On);
    return icon;
}

QToolButton *imageButton(QWidget *parent, const QSize &size)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(size);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    return button;
}

QFont stepFont(qreal size)
{
    QFont font;
    font.setBold(true);
    font.setPointSizeF(size);
    return font;
}

QImage stepImageFor(const WABProjectStep *step)
{
    using WABProjectProcessArtwork::image;
    const bool overdue = isOverdue(step->dtend(), step->completedDate(), QDateTime::currentDateTime());
    switch (WABProjectStepGeometry::stepImage(step->completedDate().isValid(), overdue, step->status())) {
    case StepImage::Completed:
        return image(QStringLiteral("completedProject16"));
    case StepImage::OverdueInProcess:
        return WFKImageAdditions::mergeHorizontalImages(
            {image(QStringLiteral("overdueProject16")), image(QStringLiteral("inProcessProject16"))}, 6);
    case StepImage::OverdueOnHold:
        return WFKImageAdditions::mergeHorizontalImages(
            {image(QStringLiteral("overdueProject16")), image(QStringLiteral("onHoldProject16"))}, 6);
    case StepImage::Overdue:
        return image(QStringLiteral("overdueProject16"));
    case StepImage::OnHold:
        return image(QStringLiteral("onHoldProject16"));
    case StepImage::InProcess:
        return image(QStringLiteral("inProcessProject16"));
    case StepImage::None:
        break;
    }
    return {};
}

} // namespace

int WABProjectProcessView::scrollButtonWidth()
{
    return WABProjectProcessArtwork::image(QStringLiteral("scroll_steps_rightF")).width();
}

WABProjectProcessView::WABProjectProcessView(QWidget *parent)
    : QWidget(parent)
{
    m_debug = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("WABProjectStepsSegmentedControlDrawingDebugEnabled"));
    resize(parent ? parent->width() : 700, 120);

    const int bw = scrollButtonWidth();
    m_editStep = imageButton(this, QSize(30, 23));
    m_editStep->setCheckable(true);
    m_editStep->setObjectName(QStringLiteral("editStepButton"));
    m_editStep->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Edit Step"));
    m_editStep->setIcon(buttonIcon(QStringLiteral("stepEditNormal"), QStringLiteral("stepEditPressed")));

    m_stepsArea = new QWidget(this);
    m_control = new WABProjectStepsSegmentedControl(m_stepsArea);
    m_control->setTrackingMode(WTKSegmentSwitchTracking::SelectOne);
    m_animation = new QPropertyAnimation(m_control, "pos", this);
    m_animation->setDuration(250);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_control->setScrollAnimation(m_animation);
    connect(m_control, &WABProjectStepsSegmentedControl::scrollToSelectedStepRequested, this,
            &WABProjectProcessView::scrollToSelectedStep);

    m_back = imageButton(this, QSize(bw, 76));
    m_leftShadow = new ShadowView(true, this);
    m_rightShadow = new ShadowView(false, this);
    m_next = imageButton(this, QSize(bw, 76));
    m_back->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Previous Steps"));
    m_next->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Next Steps"));
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_backEnabled)
            previousStepActivated();
    });
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_nextEnabled)
            nextStepActivated();
    });

    // The title band's text, embossed as the toolkit's metal labels are.
    m_titleLabel = new WTKMetalTextField(WABProjectLocalizedString(QStringLiteral("Project Process:")), this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(stepFont(11));

    // Later ones lie on top.
    for (QWidget *view : {static_cast<QWidget *>(m_editStep), m_stepsArea, static_cast<QWidget *>(m_back),
                          m_leftShadow, m_rightShadow, static_cast<QWidget *>(m_next),
                          static_cast<QWidget *>(m_titleLabel)})
        view->raise();
    setBackEnabled(false);
    setNextEnabled(false);
    layoutSubviews();
    // Until the first reload the empty control waits above the area's
    // visible part; reloading puts it at the area's bottom.
    m_control->setGeometry(toDown(QRectF(0, 40, m_stepsArea->width(), 60), m_stepsArea->height()).toRect());
}

WABProjectProcessView::~WABProjectProcessView() = default;

QAbstractButton *WABProjectProcessView::editStepButton() const
{
    return m_editStep;
}

QAbstractButton *WABProjectProcessView::backButton() const
{
    return m_back;
}

QAbstractButton *WABProjectProcessView::nextButton() const
{
    return m_next;
}

QString WABProjectProcessView::title() const
{
    return m_titleLabel->text();
}

void WABProjectProcessView::layoutSubviews()
{
    const int W = width(), H = height(), bw = scrollButtonWidth();
    const auto place = [H](QWidget *view, const QRectF &up) { view->setGeometry(toDown(up, H).toRect()); };
    place(m_stepsArea, QRectF(bw, 40, W - 2 * bw, std::max(H - 60, 0)));
    place(m_back, QRectF(0, 40, bw, 76));
    place(m_leftShadow, QRectF(bw, 40, 4, 76));
    place(m_rightShadow, QRectF(W - 4 - bw, 40, 4, 76));
    place(m_next, QRectF(W - bw, 40, bw, 76));
    place(m_titleLabel, QRectF(15, H - 18, W - 30, 17));
    place(m_editStep, QRectF(W - 50, 9, 30, 23));
}

void WABProjectProcessView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
    sizeToFit();
}

void WABProjectProcessView::setBackEnabled(bool enabled)
{
    m_backEnabled = enabled;
    m_back->setIcon(enabled ? buttonIcon(QStringLiteral("scroll_steps_leftF"), QStringLiteral("scroll_steps_leftFP"))
                            : buttonIcon(QStringLiteral("scroll_steps_leftD"), QStringLiteral("scroll_steps_leftD")));
}

void WABProjectProcessView::setNextEnabled(bool enabled)
{
    m_nextEnabled = enabled;
    m_next->setIcon(enabled ? buttonIcon(QStringLiteral("scroll_steps_rightF"), QStringLiteral("scroll_steps_rightFP"))
                            : buttonIcon(QStringLiteral("scroll_steps_rightD"), QStringLiteral("scroll_steps_rightD")));
}

void WABProjectProcessView::reloadData()
{
    updateProcessAndSizeToFit();
    updateProcessTitle();
}

void WABProjectProcessView::updateProcessTitle()
{
    WABProjectStepSegmentedControlDataSource *source = m_control->dataSource();
    WABProjectProcess *process = source ? source->processForSegmentedControl(m_control) : nullptr;
    const int count = process ? int(process->orderedSteps().size()) : 0;
    m_editStep->setVisible(process && count > 0);
    m_titleLabel->setText(processTitle(process, process ? process->name() : QString(),
                                       process ? process->domain() : QString(), count));
}

void WABProjectProcessView::updateProcessAndSizeToFit()
{
    // A hidden strip gets its resize events only when shown.
    layoutSubviews();
    WABProjectStepSegmentedControlDataSource *source = m_control->dataSource();
    m_animation->stop();
    m_scrollX = 0;
    const int areaHeight = m_stepsArea->height();
    // Without a data source there is neither a process nor a step to show.
    if (source && source->segmentedControlShouldDisplayEntireProcessSegmentOnly(m_control)) {
        m_control->setGeometry(0, areaHeight - 70, m_stepsArea->width(), 70);
        m_control->setSegmentCount(1);
        m_control->setLabel(WABProjectLocalizedString(QStringLiteral("Entire Process")), 0);
        m_control->setImage(QImage(), 0);
        m_control->setWidth(m_stepsArea->width(), 0);
        m_control->setSelectedSegment(0);
        m_control->setTrackingMode(WTKSegmentSwitchTracking::SelectOne);
        if (WABProjectStep *step = source->stepObjectForSegment(m_control, 0))
            m_control->setRepresentedObject(step->uniqueId(), 0);
        setBackEnabled(false);
        setNextEnabled(false);
        return;
    }
    setBackEnabled(true);
    setNextEnabled(true);
    const int n = source ? int(source->numberOfSegmentsInSegmentedControl(m_control)) : 0;
    const StripLayout layout = stripLayout(m_stepsArea->width(), n);
    m_control->setGeometry(0, areaHeight - 70, int(layout.controlWidth), 70);
    if (layout.fits) {
        setBackEnabled(false);
        setNextEnabled(false);
    }
    m_control->setSegmentCount(n);
    for (int i = 0; i < n; ++i) {
        WABProjectStep *step = source ? source->stepObjectForSegment(m_control, i) : nullptr;
        m_control->setWidth(layout.segmentWidth, i);
        m_control->setEnabledForSegment(true, i);
        if (!step)
            continue;
        m_control->setLabel(step->stepSummary(), i);
        m_control->setImage(stepImageFor(step), i);
        m_control->setToolTip(step->textualDescription(), i);
        m_control->setRepresentedObject(step->uniqueId(), i);
    }
    m_control->resetTrackingRect();
}

void WABProjectProcessView::sizeToFit()
{
    // Resizes come before the control exists.
    if (!m_control)
        return;
    layoutSubviews();
    m_animation->stop();
    m_scrollX = 0;
    const int areaHeight = m_stepsArea->height();
    WABProjectStepSegmentedControlDataSource *source = m_control->dataSource();
    if (source && source->segmentedControlShouldDisplayEntireProcessSegmentOnly(m_control)) {
        m_control->setGeometry(0, areaHeight - 70, m_stepsArea->width(), 70);
        if (m_control->segmentCount() > 0)
            m_control->setWidth(m_stepsArea->width(), 0);
        return;
    }
    const int n = int(m_control->segmentCount());
    const StripLayout layout = stripLayout(m_stepsArea->width(), n);
    m_control->setGeometry(0, areaHeight - 70, int(layout.controlWidth), 70);
    if (layout.fits) {
        setBackEnabled(false);
        setNextEnabled(false);
    }
    for (int i = 0; i < n; ++i) {
        m_control->setWidth(layout.segmentWidth, i);
        m_control->setEnabledForSegment(true, i);
    }
}

void WABProjectProcessView::scrollTo(qreal x, qreal y)
{
    const qreal limit = scrollLimit(m_stepsArea->width(), m_control->width());
    m_scrollX = x;
    m_control->clearTrackingRect();
    m_control->repaint();
    const ScrollButtons buttons = scrollButtonsAt(x, limit);
    setBackEnabled(buttons.back);
    setNextEnabled(buttons.next);
    m_animation->stop();
    m_animation->setStartValue(m_control->pos());
    m_animation->setEndValue(QPoint(int(x), int(y)));
    m_animation->start();
    QTimer::singleShot(1000, m_control, &WABProjectStepsSegmentedControl::resetTrackingRect);
    // The pane around the strip redraws with it.
    if (QWidget *pane = parentWidget())
        pane->update();
    update();
}

void WABProjectProcessView::finishScrolling()
{
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->setCurrentTime(m_animation->duration());
        m_animation->stop();
    }
}

void WABProjectProcessView::scrollToSelectedStep()
{
    m_control->closeHUDPanel();
    const qint64 selected = m_control->selectedSegment();
    const qreal w = selected >= 0 ? m_control->widthForSegment(selected) : 0;
    const qreal limit = scrollLimit(m_stepsArea->width(), m_control->width());
    scrollTo(selectedStepScrollX(selected, w, limit), m_stepsArea->height() - 70);
}

void WABProjectProcessView::nextStepActivated()
{
    const qreal limit = scrollLimit(m_stepsArea->width(), m_control->width());
    m_control->closeHUDPanel();
    scrollTo(nextScrollX(m_scrollX, limit), m_control->y());
}

void WABProjectProcessView::previousStepActivated()
{
    m_control->closeHUDPanel();
    scrollTo(previousScrollX(m_scrollX), m_control->y());
}

void WABProjectProcessView::paintEvent(QPaintEvent *)
{
    const QRectF B(rect());
    const qreal H = B.height();
    if (H <= 40)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto down = [H](const QRectF &up) { return toDown(up, H); };

    // Steps band, then the title band casting its shadow onto it.
    fillGradient(painter, down(QRectF(B.x(), 40, B.width(), H - 60)), QColor::fromRgbF(0.384, 0.451, 0.537),
                 QColor::fromRgbF(0.294, 0.349, 0.439));
    const QRectF titleBand = down(QRectF(B.x(), H - 20, B.width(), 20));
    const WTKShadow shadow = WTKShadowAdditions::stepShadow();
    QPainterPath titlePath;
    titlePath.addRect(titleBand);
    painter.save();
    WTKShadowAdditions::drawShadowOfPath(painter, titlePath, shadow);
    painter.restore();
    fillGradient(painter, titleBand, grey(0.647), grey(0.653));

    // The step band.
    painter.drawImage(down(QRectF(0, 0, B.width(), 40)), WABProjectProcessArtwork::image(QStringLiteral("bgStepEdit")));
    painter.fillRect(down(QRectF(0, 0, B.width(), 1)), platform::namedDarkGray());
    painter.fillRect(down(QRectF(0, H - 20, B.width(), 1)), grey(0.19));
    painter.fillRect(down(QRectF(0, H - 1, B.width(), 1)), grey(0.878));

    const QFont stepText = stepFont(11);
    const QFont noteText = stepFont(10);
    const WTKShadow hud = WTKShadowAdditions::defaultHUDTextShadow();
    // With the drawing debug default each named area is outlined first.
    const auto outline = [&](const QRectF &up) {
        if (!m_debug)
            return;
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(down(up));
    };
    const auto drawText = [&](const QRectF &up, const QString &text, const QFont &font, int flags) {
        painter.setFont(font);
        painter.setPen(hud.color);
        painter.drawText(down(up).translated(hud.offset), flags, text);
        painter.setPen(Qt::white);
        painter.drawText(down(up), flags, text);
    };
    const auto measure = [](const QString &text, const QFont &font, qreal width, int flags) {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text).size();
    };
    if (m_drawStepArea) {
        const StepBandAreas areas = stepBandAreas(B.width());
        outline(QRectF(18, 0, 200, 40));
        painter.fillRect(down(QRectF(222, 7, 1, 26)), platform::namedDarkGray());
        painter.fillRect(down(QRectF(223, 7, 1, 26)), grey(0.9));
        if (areas.title.isValid()) {
            const QSizeF size = measure(m_stepTitle, stepText, 200, Qt::TextWordWrap);
            const QRectF area = size.height() < 40
                ? QRectF(18, std::floor((40 - size.height()) / 2), size.width(), size.height())
                : QRectF(18, 7, 200, 26);
            drawText(area, m_stepTitle, stepText, Qt::TextWordWrap);
        }
        if (areas.status.isValid()) {
            outline(areas.status);
            outline(areas.date);
            const QSizeF status = measure(m_stepStatus, stepText, 180, Qt::TextWordWrap);
            const QSizeF date = measure(m_stepDate, stepText, 180, Qt::TextWordWrap);
            drawText(QRectF(228, 3 + std::floor((17 - status.height()) / 2), status.width(), status.height()),
                     m_stepStatus, stepText, Qt::TextWordWrap);
            drawText(QRectF(228, 20 + std::floor((17 - date.height()) / 2), date.width(), date.height()), m_stepDate,
                     stepText, Qt::TextWordWrap);
            painter.fillRect(down(QRectF(412, 7, 1, 26)), platform::namedDarkGray());
            painter.fillRect(down(QRectF(413, 7, 1, 26)), grey(0.9));
        }
        if (areas.note.isValid()) {
            outline(areas.note);
            const qreal width = areas.note.width();
            const QSizeF size = measure(m_stepNote, noteText, width, Qt::TextWrapAnywhere);
            const QRectF area = size.height() < 40
                ? QRectF(418, std::floor((40 - size.height()) / 2), size.width(), size.height())
                : QRectF(418, 7, width, 26);
            drawText(area, m_stepNote, noteText, Qt::TextWrapAnywhere);
        }
    } else {
        const QRectF message(18, 12, B.width() - 36, 16);
        outline(message);
        drawText(message, WABProjectLocalizedString(QStringLiteral("Entire Project Process Selected")), stepText,
                 Qt::AlignLeft | Qt::AlignTop);
    }
}

WABProjectEmptyView::WABProjectEmptyView(QWidget *parent)
    : QWidget(parent)
{
}

void WABProjectEmptyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal H = height();
    // The bottom 26 points stay undrawn; the text's place is measured up
    // from the bottom, as the strip's is.
    const QRectF r(0, 26, width(), std::max<qreal>(H - 26, 0));
    fillGradient(painter, toDown(r, H), platform::backgroundFor(grey(232.0 / 255), palette()),
                 platform::backgroundFor(grey(249.0 / 255), palette()));
    if (m_message.isEmpty())
        return;
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(14);
    painter.setFont(font);
    painter.setPen(platform::namedDarkGray());
    const QRectF text = toDown(QRectF(r.x() + 5, r.y() + std::floor((r.height() - 20) / 2), r.width() - 10, 20), H);
    painter.drawText(text, Qt::AlignCenter, QFontMetricsF(font).elidedText(m_message, Qt::ElideMiddle, text.width()));
}

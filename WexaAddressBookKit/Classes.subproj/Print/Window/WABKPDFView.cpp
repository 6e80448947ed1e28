#include "WABKPDFView.h"

#include "WABKMergeResources.h"

#include "platform/foundation/NotificationCenter.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QCheckBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

const QString WABKPDFViewSomethingChangedNotification = QStringLiteral("WABKPDFViewSomethingChangedNotification");

namespace {

// A sheet with the envelope at its left (0), middle (1) or right (2).
QIcon positionIcon(int position)
{
    QPixmap pixmap(24, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(235, 235, 235));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 21, 15);
    const int x = position == 0 ? 2 : position == 1 ? 7 : 12;
    p.fillRect(QRect(x, 2, 10, 6), QColor(235, 235, 235));
    return QIcon(pixmap);
}

} // namespace

WABKPDFView::WABKPDFView(QWidget *parent) : WTKPDFView(parent)
{
    // The bar: a panel across the bottom of the view holding the
    // paper-reference switch, the two quarter-turn buttons and, at its right
    // end, the three positions (frames in layoutToolbar).
    m_toolbar = new QWidget(this);
    m_toolbar->setAutoFillBackground(true);
    auto button = [this](const QString &text, bool checkable) {
        auto *b = new QToolButton(m_toolbar);
        b->setText(text);
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        return b;
    };
    // A dark panel; the switch's title in white, 10 points.
    QPalette dark = m_toolbar->palette();
    dark.setColor(QPalette::Window, QColor(45, 45, 45, 215));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    m_toolbar->setPalette(dark);
    m_mode = new QCheckBox(WABKMergeResources::localized(QStringLiteral("Show paper reference")), m_toolbar);
    QFont small = m_mode->font();
    small.setPointSizeF(10);
    m_mode->setFont(small);
    m_left = button(QString(), true);
    m_middle = button(QString(), true);
    m_right = button(QString(), true);
    const QList<QToolButton *> positionButtons = {m_left, m_middle, m_right};
    for (int position = 0; position < 3; ++position) {
        positionButtons.at(position)->setIcon(positionIcon(position));
        positionButtons.at(position)->setIconSize(QSize(24, 18));
    }
    m_left->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the left")));
    m_middle->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the middle")));
    m_right->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the right")));
    for (QToolButton *b : {m_left, m_middle, m_right})
        b->setFont(small);
    m_cw = button(QStringLiteral("⟳"), false);
    m_ccw = button(QStringLiteral("⟲"), false);
    QFont arrows = m_cw->font();
    arrows.setPointSizeF(16);
    m_cw->setFont(arrows);
    m_ccw->setFont(arrows);
    auto *positions = new QButtonGroup(this);
    positions->setExclusive(true);
    positions->addButton(m_left, 0);
    positions->addButton(m_middle, 1);
    positions->addButton(m_right, 2);
    // None is on at first: the envelope's place is chosen once the paper
    // reference is shown.
    auto changed = [this] {
        for (QToolButton *b : {m_left, m_middle, m_right})
            b->setEnabled(m_mode->isChecked());
        announceChange();
    };
    connect(positions, &QButtonGroup::idClicked, this, changed);
    connect(m_mode, &QCheckBox::toggled, this, changed);
    // The quarter turns only announce themselves here; an owner that turns
    // the envelope aims the two buttons at itself instead.
    connect(m_cw, &QToolButton::clicked, this, &WABKPDFView::announceChange);
    connect(m_ccw, &QToolButton::clicked, this, &WABKPDFView::announceChange);
    for (QToolButton *b : {m_left, m_middle, m_right})
        b->setEnabled(false);
    m_toolbar->setObjectName(QStringLiteral("backBorderView"));
    m_mode->setObjectName(QStringLiteral("modeButton"));
    m_cw->setObjectName(QStringLiteral("rotateCWButton"));
    m_ccw->setObjectName(QStringLiteral("rotateCCWButton"));
    m_left->setObjectName(QStringLiteral("leftModeButton"));
    m_middle->setObjectName(QStringLiteral("middleModeButton"));
    m_right->setObjectName(QStringLiteral("rightModeButton"));
    setBordered(true);
    m_toolbar->hide();
}

QAbstractButton *WABKPDFView::modeButton() const { return m_mode; }

void WABKPDFView::announceChange()
{
    platform::NotificationCenter::defaultCenter().postNotification(WABKPDFViewSomethingChangedNotification, this);
    Q_EMIT somethingChanged();
}

void WABKPDFView::setAllowsToolbar(bool allows)
{
    m_allowsToolbar = allows;
    // The bar shows while the pointer is over the view, and only when allowed.
    m_toolbar->setVisible(allows && underMouse());
    layoutToolbar();
}

void WABKPDFView::enterEvent(QEnterEvent *event)
{
    if (m_allowsToolbar) {
        m_toolbar->show();
        layoutToolbar();
    }
    WTKPDFView::enterEvent(event);
}

void WABKPDFView::leaveEvent(QEvent *event)
{
    m_toolbar->hide();
    WTKPDFView::leaveEvent(event);
}

int WABKPDFView::paperPosition() const
{
    return m_left->isChecked() ? 0 : m_middle->isChecked() ? 1 : m_right->isChecked() ? 2 : -1;
}

void WABKPDFView::setPaperPosition(int position)
{
    if (position == 0)
        m_left->setChecked(true);
    else if (position == 1)
        m_middle->setChecked(true);
    else if (position == 2)
        m_right->setChecked(true);
}

void WABKPDFView::resizeEvent(QResizeEvent *event)
{
    WTKPDFView::resizeEvent(event);
    layoutToolbar();
}

QRect WABKPDFView::toolbarFrame(const QSize &view)
{
    return {10, view.height() - 5 - 34, std::max(0, view.width() - 20), 34};
}

void WABKPDFView::layoutToolbar()
{
    // Frames measured from the view's bottom edge (y up), made top-down here.
    const QSize view = size();
    const QRect bar = toolbarFrame(view);
    m_toolbar->setGeometry(bar);
    auto place = [&bar, &view](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(x - bar.x(), view.height() - y - height - bar.y(), width, height);
    };
    // The rotate buttons follow the switch, further right when its title
    // needs more room than 135 points.
    const int switchWidth = std::max(135, m_mode->sizeHint().width());
    place(m_mode, 20, 16, switchWidth, 14);
    const int rotate = std::max(155, 20 + switchWidth);
    place(m_cw, rotate, 4, 32, 32);
    place(m_ccw, rotate + 32, 4, 32, 32);
    place(m_left, view.width() - 132, 8, 36, 30);
    place(m_middle, view.width() - 94, 8, 36, 30);
    place(m_right, view.width() - 56, 8, 36, 30);
    m_toolbar->raise();
    // The page is laid out above the bar, never under it: the band stays
    // while the bar may show, so the page does not jump as the pointer
    // comes and goes.
    setBottomInset(m_allowsToolbar ? view.height() - bar.y() + 5 : 0);
}

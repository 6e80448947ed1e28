#include "WABKPDFView.h"

#include "WABKMergeResources.h"

#include "platform/foundation/NotificationCenter.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QToolButton>

const QString WABKPDFViewSomethingChangedNotification = QStringLiteral("WABKPDFViewSomethingChangedNotification");

WABKPDFView::WABKPDFView(QWidget *parent) : WTKPDFView(parent)
{
    m_toolbar = new QWidget(this);
    m_toolbar->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    auto button = [this, layout](const QString &text, bool checkable) {
        auto *b = new QToolButton(m_toolbar);
        b->setText(text);
        b->setCheckable(checkable);
        layout->addWidget(b);
        return b;
    };
    m_mode = button(WABKMergeResources::localized(QStringLiteral("Show paper reference")), true);
    m_left = button(QStringLiteral("Left"), true);
    m_middle = button(QStringLiteral("Middle"), true);
    m_right = button(QStringLiteral("Right"), true);
    m_left->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the left")));
    m_middle->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the middle")));
    m_right->setToolTip(WABKMergeResources::localized(QStringLiteral("Put envelop to the right")));
    layout->addSpacing(8);
    m_ccw = button(QStringLiteral("⟲"), false);
    m_cw = button(QStringLiteral("⟳"), false);
    auto *positions = new QButtonGroup(this);
    positions->setExclusive(true);
    positions->addButton(m_left, 0);
    positions->addButton(m_middle, 1);
    positions->addButton(m_right, 2);
    m_left->setChecked(true);
    auto changed = [this] {
        for (QToolButton *b : {m_left, m_middle, m_right})
            b->setEnabled(m_mode->isChecked());
        platform::NotificationCenter::defaultCenter().postNotification(WABKPDFViewSomethingChangedNotification, this);
        Q_EMIT somethingChanged();
    };
    connect(positions, &QButtonGroup::idClicked, this, changed);
    connect(m_mode, &QToolButton::toggled, this, changed);
    connect(m_cw, &QToolButton::clicked, this, &WABKPDFView::rotateClockwise);
    connect(m_ccw, &QToolButton::clicked, this, &WABKPDFView::rotateCounterClockwise);
    for (QToolButton *b : {m_left, m_middle, m_right})
        b->setEnabled(false);
    setBordered(true);
    m_toolbar->hide();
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

void WABKPDFView::layoutToolbar()
{
    constexpr int kToolbarTop = 4;
    m_toolbar->adjustSize();
    m_toolbar->move((width() - m_toolbar->width()) / 2, kToolbarTop);
    m_toolbar->raise();
    // The page is laid out below the bar, never under it: the band stays
    // while the bar may show, so the page does not jump as the pointer
    // comes and goes.
    setTopInset(m_allowsToolbar ? kToolbarTop + m_toolbar->height() + kToolbarTop : 0);
}

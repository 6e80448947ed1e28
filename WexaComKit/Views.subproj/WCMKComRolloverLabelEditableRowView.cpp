#include "WCMKComRolloverLabelEditableRowView.h"

#include "WCMKConstants.h"
#include "WTKARTextFieldVariants.h"
#include "WTKButtonCellBase.h"
#include "WTKDetailRowSupport.h"
#include "WTKRolloverLabelButton.h"

#include "platform/ui/FileActions.h"

#include <QMenu>

WCMKComRolloverLabelEditableRowView::WCMKComRolloverLabelEditableRowView(const QRect &frame, QWidget *parent)
    : WTKRolloverLabelRowView(frame, 90, false, parent)
{
    const qreal W = frame.width(), H = frame.height(), left = leftPartWidth(), gap = leftGapWidth();
    m_field = std::make_unique<WTKARLimitedTextField>(QRect(0, 0, int(W - left - gap), 20), this);
    WTKDetailRows::placeBottomLeft(m_field.get(), QRectF(left + gap, H - 17, W - left - gap, 20));
    m_field->setRowDelegate(this);
    m_field->hide();

    // The value opens the file; its right click, like the label, the menu.
    WTKRolloverValueButton *value = valueButton();
    value->setTarget(this);
    value->setRightAction("buildFileMenuActivated:");
    value->setButtonCursor(Qt::PointingHandCursor);
    connect(value, &QAbstractButton::clicked, this, [this] { openFileActivated(); });
    connect(labelButton(), &QAbstractButton::clicked, this, [this] {
        if (!m_edited)
            buildFileMenuActivated(labelButton());
    });
}

// The field goes before the buttons the base row deletes with its children.
WCMKComRolloverLabelEditableRowView::~WCMKComRolloverLabelEditableRowView() = default;

WTKARLimitedTextField *WCMKComRolloverLabelEditableRowView::rightEditControl() const
{
    return m_field.get();
}

QMenu *WCMKComRolloverLabelEditableRowView::fileMenu()
{
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        m_menu->addAction(WCMKLocalized(QStringLiteral("Open File")), this, [this] { openFileActivated(); });
        m_menu->addAction(WCMKLocalized(QStringLiteral("Reveal in Finder")), this, [this] { revealFileActivated(); });
        m_menu->setFont(WTKButtonCellBase::systemFont(11));
    }
    return m_menu.get();
}

void WCMKComRolloverLabelEditableRowView::buildFileMenuActivated(QObject *sender)
{
    auto *at = qobject_cast<QWidget *>(sender);
    if (!at)
        at = valueButton();
    fileMenu()->popup(at->mapToGlobal(QPoint(0, at->height())));
}

void WCMKComRolloverLabelEditableRowView::openFileActivated(QObject *)
{
    platform::FileActions::openFile(m_field->text());
}

void WCMKComRolloverLabelEditableRowView::revealFileActivated(QObject *)
{
    platform::FileActions::revealFile(m_field->text());
}

void WCMKComRolloverLabelEditableRowView::setEdited(bool flag)
{
    m_edited = flag;
    WTKRolloverLabelButton *label = labelButton();
    label->setEditableColorMode(flag);
    label->setTitle(label->title());
    valueButton()->setHidden(flag);
    m_field->setVisible(flag);
    if (flag)
        setDrawBackground(false);
}

bool WCMKComRolloverLabelEditableRowView::highlightsOnRollOver() const
{
    return m_field->isHidden();
}

bool WCMKComRolloverLabelEditableRowView::canBeHidden() const
{
    return m_field->text().isEmpty();
}

void WCMKComRolloverLabelEditableRowView::setMaxWidth(qreal width)
{
    resize(qRound(width), height());
    const qreal max = width - leftPartWidth() - leftGapWidth() - 5;
    valueButton()->setMaxWidth(max);
    valueButton()->sizeToFit();
    m_field->setMaxWidth(max);
    m_field->sizeToFit();
}

void WCMKComRolloverLabelEditableRowView::adjustFrameUsingRightControl()
{
    askDetailsViewToLayOut();
}

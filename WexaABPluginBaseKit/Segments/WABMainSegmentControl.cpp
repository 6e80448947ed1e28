#include "WABMainSegmentControl.h"

#include "WABBGButton.h"
#include "WABSegmentLayout.h"

WABMainSegmentControl::WABMainSegmentControl(QWidget *parent) : QWidget(parent) {}

WABMainSegmentControl::~WABMainSegmentControl() { m_delegate = nullptr; }

void WABMainSegmentControl::setSegmentCount(int count)
{
    m_count = count;
    qDeleteAll(m_segments);
    m_segments.clear();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<WABBGButton> piece;
        switch (WABSegmentLayout::pieceForSegment(i, count)) {
        case WABSegmentLayout::Piece::Left:
            piece = WABBGButton::moduleLeftButton();
            break;
        case WABSegmentLayout::Piece::Center:
            piece = WABBGButton::moduleCenterButton();
            break;
        case WABSegmentLayout::Piece::Right:
            piece = WABBGButton::moduleRightButton();
            break;
        }
        piece->setParent(this);
        piece->setGeometry(WABSegmentLayout::segmentFrame(i));
        piece->show();
        m_segments.append(piece.release());
    }
}

WABBGButton *WABMainSegmentControl::segment(int index) const
{
    Q_ASSERT(index >= 0 && index < m_segments.size());
    return m_segments.at(index);
}

int WABMainSegmentControl::indexOfSegment(const WABBGButton *button) const
{
    return int(m_segments.indexOf(const_cast<WABBGButton *>(button)));
}

void WABMainSegmentControl::setImage(const QImage &image, int index)
{
    segment(index)->setLocalImage(image);
    segment(index)->update();
}
QImage WABMainSegmentControl::imageForSegment(int index) const { return segment(index)->localImage(); }

void WABMainSegmentControl::setAlternateImage(const QImage &image, int index)
{
    segment(index)->setAlternateLocalImage(image);
    segment(index)->update();
}
QImage WABMainSegmentControl::alternateImageForSegment(int index) const
{
    return segment(index)->alternateLocalImage();
}

void WABMainSegmentControl::setToolTip(const QString &toolTip, int index) { segment(index)->setToolTip(toolTip); }
QString WABMainSegmentControl::toolTipForSegment(int index) const { return segment(index)->toolTip(); }
void WABMainSegmentControl::setTag(int tag, int index) { segment(index)->setTag(tag); }
int WABMainSegmentControl::tagForSegment(int index) const { return segment(index)->tag(); }

void WABMainSegmentControl::setAction(std::function<void()> action, int index)
{
    WABBGButton *button = segment(index);
    button->disconnect(this);
    if (action)
        connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void WABMainSegmentControl::registerForDraggedTypes(const QStringList &types, int index)
{
    segment(index)->registerForDraggedTypes(types);
}

void WABMainSegmentControl::setSelectedSegment(int index)
{
    for (WABBGButton *button : std::as_const(m_segments))
        button->setChecked(false);
    m_selectedSegment = index;
    segment(index)->setChecked(true);
}

bool WABMainSegmentControl::selectSegmentWithTag(int tag)
{
    QList<int> tags;
    for (WABBGButton *button : std::as_const(m_segments)) {
        button->setChecked(false);
        tags.append(button->tag());
    }
    m_selectedSegment = WABSegmentLayout::segmentWithTag(tags, tag);
    if (m_selectedSegment < 0)
        return false;
    segment(m_selectedSegment)->setChecked(true);
    return true;
}

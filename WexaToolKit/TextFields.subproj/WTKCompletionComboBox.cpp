#include "WTKCompletionComboBox.h"

#include "WTKButtonCellBase.h"
#include "WTKFieldArtwork.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKSplitView.h"
#include "WTKSplitViewAdditions.h"
#include "WTKStatusWindow.h"
#include "WTKTableView.h"
#include "WTKViewDrawing.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/ArrayController.h"

#include <QPainter>

#include <QHeaderView>
#include <QTextEdit>

namespace {

constexpr int kPopupMinimumWidth = 250;
constexpr int kPopupHeight = 125;
constexpr int kInfoWidth = 100;

// The list's cells, two points apart, with a solid line under each row (the
// list has horizontal grid lines only).
class CompletionListRowDelegate : public WTKImageTextCellDelegate
{
public:
    using WTKImageTextCellDelegate::WTKImageTextCellDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem inset(option);
        inset.rect = option.rect.adjusted(1, 1, -1, -1);
        WTKImageTextCellDelegate::paint(painter, inset, index);
        const QWidget *view = option.widget;
        const QColor grid = view ? view->palette().color(QPalette::Mid) : QColor(Qt::gray);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), grid);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return WTKImageTextCellDelegate::sizeHint(option, index) + QSize(2, 2);
    }
};

} // namespace

WTKCompletionComboBoxCell::WTKCompletionComboBoxCell(QObject *parent) : WTKComboBoxCell(parent)
{
    m_imageClosed = WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_off"));
    m_imageOpen = WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_on"));
    _changeMenuButtonWithMode(0);
}

WTKCompletionComboBoxCell::~WTKCompletionComboBoxCell() = default;

qreal WTKCompletionComboBoxCell::BUTTON_WIDTH() const
{
    return controlSize() == WTKControlSize::Regular ? 21 : 12;
}

void WTKCompletionComboBoxCell::awakeFromNib()
{
    if (m_comboDelegate)
        return;
    m_comboDelegate = new WTKCompletionComboBoxDelegate(this);

    auto *split = new WTKSplitView;
    split->setVertical(true);
    split->setDirection(2);
    split->lockDragSplitter();

    auto *table = new WTKTableView;
    table->resize(200, 85);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setVerticalSeparatorEnabled(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAutoHideVerticalScrollbar(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *names = new CompletionListRowDelegate(table);
    names->cell().setFont(WTKButtonCellBase::systemFont(11));
    auto *details = new CompletionListRowDelegate(table);
    details->cell().setTextColor(wtkDarkGrayColor());
    table->setItemDelegateForColumn(0, names);
    table->setItemDelegateForColumn(1, details);

    auto *info = new QTextEdit;
    info->resize(kInfoWidth, 85);
    split->addWidget(table);
    split->addWidget(info);
    QObject::connect(table, &QAbstractItemView::clicked, this, &WTKCompletionComboBoxCell::_onRowClicked);
    // Return in the open list. A style that opens items on a single click
    // also reports the row click as an activation, after the click has put
    // the row's object into the field and closed the pop-up: that one must
    // not overwrite the chosen object with the current selection value.
    QObject::connect(table, &QAbstractItemView::activated, this, [this] {
        if (_isPopupWindowVisible())
            _returnKeyPressed();
    });

    m_splitView = split;
    m_displayTableView = table;
    m_infoTextView = info;
    layOutPopup();
    // The list takes the keys the pop-up window gets; the pop-up itself never
    // takes the focus from the field.
    table->setFocus(Qt::OtherFocusReason);
}

WTKTableView *WTKCompletionComboBoxCell::displayTableView() const { return m_displayTableView; }
QTextEdit *WTKCompletionComboBoxCell::infoTextView() const { return m_infoTextView; }
WTKSplitView *WTKCompletionComboBoxCell::splitView() const { return m_splitView; }

int WTKCompletionComboBoxCell::popupWidth() const
{
    const int controlWidth = controlView() ? controlView()->width() : 0;
    return controlWidth > kPopupMinimumWidth ? controlWidth : kPopupMinimumWidth;
}

void WTKCompletionComboBoxCell::layOutPopup()
{
    const int width = popupWidth();
    m_splitView->resize(width, kPopupHeight);
    setContentViewOfPopupWindow(m_splitView);
    m_splitView->setSplitterLength(width - kInfoWidth);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*m_splitView, -1, width - kInfoWidth);
}

void WTKCompletionComboBoxCell::_openPopupWindow()
{
    // The field may have been laid out since the pop-up was built.
    if (m_splitView && !_isPopupWindowVisible() && m_splitView->width() != popupWidth())
        layOutPopup();
    WTKComboBoxCell::_openPopupWindow();
    if (m_displayTableView && _isPopupWindowVisible())
        m_displayTableView->setFocus(Qt::OtherFocusReason);
}

void WTKCompletionComboBoxCell::setArrayController(platform::ArrayController *controller)
{
    m_arrayController = controller;
    delete m_model;
    m_model = nullptr;
    if (!controller || !m_displayTableView)
        return;
    m_model = new platform::ArrangedObjectsModel(controller, {QStringLiteral("name"), QString()}, this);
    m_displayTableView->setModel(m_model);
    m_displayTableView->setColumnWidth(0, 100);
    m_model->followSelection(m_displayTableView->selectionModel());
}

platform::ArrayController *WTKCompletionComboBoxCell::arrayController() const
{
    return m_arrayController;
}

void WTKCompletionComboBoxCell::setMenuButtonImage(const QImage &image)
{
    m_imageClosed = image;
    _changeMenuButtonWithMode(mode());
}

void WTKCompletionComboBoxCell::setMenuButtonAlternateImage(const QImage &image)
{
    m_imageOpen = image;
    _changeMenuButtonWithMode(mode());
}

void WTKCompletionComboBoxCell::setCurrentValue(const QString &value)
{
    if (m_comboDelegate)
        m_comboDelegate->setCurrentSelectionValue(value);
}

void WTKCompletionComboBoxCell::_changeMenuButtonWithMode(qint64 mode)
{
    WTKComboBoxCell::_changeMenuButtonWithMode(mode);
    if (mode == 1) {
        m_menuImage = m_imageOpen;
        m_menuAlternateImage = m_imageClosed;
    } else if (mode == 0) {
        m_menuImage = m_imageClosed;
        m_menuAlternateImage = m_imageOpen;
    } else {
        m_menuImage = m_imageClosed;
        m_menuAlternateImage = m_imageClosed;
    }
}

void WTKCompletionComboBoxCell::_setupActionButton()
{
    setActionButtonImage(WTKFieldArtwork::toolkitImage(QStringLiteral("SAddPic.tiff")));
}

void WTKCompletionComboBoxCell::_wtkClosePopupWindow()
{
    _closePopupWindow();
}

void WTKCompletionComboBoxCell::_onRowClicked()
{
    if (!m_displayTableView || !m_arrayController)
        return;
    const QModelIndexList rows = m_displayTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const QVariant object = m_arrayController->arrangedObjectAt(rows.first().row());
    if (auto *box = qobject_cast<WTKCompletionComboBox *>(controlView()))
        box->setObjectValue(object);
    _wtkClosePopupWindow();
    if (QWidget *control = controlView()) {
        control->activateWindow();
        control->window()->raise();
        control->setFocus(Qt::OtherFocusReason);
    }
}

void WTKCompletionComboBoxCell::_returnKeyPressed()
{
    _closePopupWindow();
    if (controlView() && m_comboDelegate)
        controlView()->setText(m_comboDelegate->currentSelectionValue());
}

WTKCompletionComboBoxDelegate::WTKCompletionComboBoxDelegate(QObject *parent) : WTKComboBoxDelegate(parent) {}

bool WTKCompletionComboBoxDelegate::doCommandBySelector(WTKComboBox *control, const QByteArray &selector,
                                                        const QKeyEvent *)
{
    auto *box = qobject_cast<WTKCompletionComboBox *>(control);
    if (!box)
        return false;
    platform::ArrayController *controller = box->arrayController();
    if (selector == "moveDown:") {
        if (!box->_isPopupVisible()) {
            box->moveDown();
            if (box->text().isEmpty()) {
                box->setText(currentSelectionValue());
                box->selectAll();
            }
        } else if (controller && controller->canSelectNext()) {
            controller->selectNext();
        }
        return true;
    }
    if (selector == "moveUp:") {
        if (controller && controller->canSelectPrevious())
            controller->selectPrevious();
        return true;
    }
    if (selector == "insertTab:") {
        box->cell()->_closePopupWindow();
        box->sendAction();
        return false;
    }
    return false;
}

void WTKCompletionComboBoxDelegate::textDidEndEditing(WTKComboBox *control, int movement)
{
    if (control && (movement == WTKReturnTextMovement || movement == WTKTabTextMovement))
        control->cell()->_closePopupWindow();
}

WTKCompletionComboBox::WTKCompletionComboBox(QWidget *parent)
    : WTKComboBox(std::make_unique<WTKCompletionComboBoxCell>(), parent)
{
    completionCell()->awakeFromNib();
    setDelegate(completionCell()->delegate());
    updateMargins();
}

WTKCompletionComboBox::~WTKCompletionComboBox() = default;

WTKCompletionComboBoxCell *WTKCompletionComboBox::completionCell() const
{
    return static_cast<WTKCompletionComboBoxCell *>(cell());
}

void WTKCompletionComboBox::setArrayController(platform::ArrayController *controller)
{
    completionCell()->setArrayController(controller);
}

platform::ArrayController *WTKCompletionComboBox::arrayController() const
{
    return completionCell()->arrayController();
}

void WTKCompletionComboBox::setMenuButtonImage(const QImage &image) { completionCell()->setMenuButtonImage(image); }
void WTKCompletionComboBox::setMenuButtonAlternateImage(const QImage &image)
{
    completionCell()->setMenuButtonAlternateImage(image);
}

void WTKCompletionComboBox::setObjectValue(const QVariant &object)
{
    m_objectValue = object;
    const QVariant name = platform::valueForKey(object, QStringLiteral("name"));
    setText(name.isValid() ? name.toString() : object.toString());
}

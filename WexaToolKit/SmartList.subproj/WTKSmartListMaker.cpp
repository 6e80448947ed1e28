#include "WTKSmartListMaker.h"

#include "WTKDateTextFieldTransformer.h"
#include "WTKSmartListAllRowsView.h"
#include "WTKSmartListDatasource.h"
#include "WTKSmartListRowController.h"
#include "WTKLocalizedString.h"
#include "WTKTextFieldTransformers.h"
#include "WTKWindowAdditions.h"

#include "platform/ui/ValueTransformer.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QVBoxLayout>

void WTKSmartListMaker::registerTransformers()
{
    // The row fields show their values through these two names, each a
    // transformer of its own.
    static const bool registered = [] {
        using platform::ValueTransformer;
        ValueTransformer::setValueTransformerForName(std::make_shared<WTKTextFieldTransformer>(),
                                                     QStringLiteral("myTransformer"));
        ValueTransformer::setValueTransformerForName(std::make_shared<WTKDateTextFieldTransformer>(),
                                                     QStringLiteral("myDateTransformer"));
        return true;
    }();
    Q_UNUSED(registered);
}

WTKSmartListMaker::WTKSmartListMaker(const QVariantList &modelArray, QObject *parent)
    : QObject(parent)
    , m_modelArray(modelArray)
{
    registerTransformers();
    buildPanel();
    setAnyOrAllArray({toolkitString("any"), toolkitString("all")});
    // The first row, not removable.
    addFirstRow(makeRow());
}

WTKSmartListMaker::~WTKSmartListMaker()
{
    // Rows first: their views live in the panel.
    qDeleteAll(m_rowsArray);
    m_rowsArray.clear();
    delete m_panel;
}

void WTKSmartListMaker::buildPanel()
{
    m_panel = new QDialog;
    m_panel->setWindowTitle(toolkitString("Smart List"));
    auto *layout = new QVBoxLayout(m_panel);

    auto *titleRow = new QHBoxLayout;
    m_smartTitleLabel = new QLabel(toolkitString("Name:"));
    m_smartListNameTF = new QLineEdit;
    titleRow->addWidget(m_smartTitleLabel);
    titleRow->addWidget(m_smartListNameTF, 1);
    layout->addLayout(titleRow);

    auto *matchRow = new QHBoxLayout;
    m_popUpLeftLabel = new QLabel(toolkitString("Match"));
    m_anyOrAllPopUp = new QComboBox;
    m_popUpRightLabel = new QLabel(toolkitString("of the following conditions"));
    matchRow->addWidget(m_popUpLeftLabel);
    matchRow->addWidget(m_anyOrAllPopUp);
    matchRow->addWidget(m_popUpRightLabel);
    matchRow->addStretch();
    layout->addLayout(matchRow);

    m_smartListView = new WTKSmartListAllRowsView;
    m_smartListView->parentController = this;
    layout->addWidget(m_smartListView, 1);

    auto *bottomRow = new QHBoxLayout;
    m_warningImageView = new QLabel;
    m_warningTextField = new QLabel;
    m_warningTextField->setWordWrap(true);
    m_warningImageView->hide();
    m_warningTextField->hide();
    auto *cancel = new QPushButton(toolkitString("Cancel"));
    m_okButton = new QPushButton(toolkitString("OK"));
    m_okButton->setDefault(true);
    bottomRow->addWidget(m_warningImageView);
    bottomRow->addWidget(m_warningTextField, 1);
    bottomRow->addWidget(cancel);
    bottomRow->addWidget(m_okButton);
    layout->addLayout(bottomRow);

    connect(m_smartListNameTF, &QLineEdit::textChanged, this, &WTKSmartListMaker::controlTextDidChange);
    connect(cancel, &QPushButton::clicked, this, &WTKSmartListMaker::cancelActivated);
    connect(m_okButton, &QPushButton::clicked, this, &WTKSmartListMaker::OKActivated);
    connect(m_panel, &QDialog::rejected, this, &WTKSmartListMaker::cancelActivated);

    m_panel->resize(600, 220 + WTKSmartListRowController::kRowHeight);
    controlTextDidChange();
}

WTKSmartListRowController *WTKSmartListMaker::makeRow()
{
    auto *row = new WTKSmartListRowController(m_modelArray, this);
    connect(row, &WTKSmartListRowController::addNewRow, this, &WTKSmartListMaker::addNewRowFromRow);
    connect(row, &WTKSmartListRowController::removeRow, this, &WTKSmartListMaker::removeRow);
    connect(row, &WTKSmartListRowController::propertyActivated, this, &WTKSmartListMaker::propertyActivated);
    return row;
}

void WTKSmartListMaker::addFirstRow(WTKSmartListRowController *row)
{
    m_rowsArray.append(row);
    row->setCanRemove(false);
    row->rowView()->setParent(m_smartListView->contentView());
    row->rowView()->show();
    updateSmartListView();
    m_deltaWindow = 0;
}

void WTKSmartListMaker::addNewRowFromRow(WTKSmartListRowController *asking)
{
    if (m_rowsArray.size() < 2 && !m_rowsArray.isEmpty())
        m_rowsArray.first()->setCanRemove(true);
    const qsizetype found = asking ? m_rowsArray.indexOf(asking) : -1;
    const qsizetype index = found >= 0 ? found : 0;
    WTKSmartListRowController *row = makeRow();
    row->setCanRemove(true);
    m_rowsArray.insert(index, row);
    row->rowView()->setParent(m_smartListView->contentView());
    row->rowView()->show();
    m_deltaWindow = row->rowView()->height();
    updateSmartListView();
}

void WTKSmartListMaker::removeRow(WTKSmartListRowController *row)
{
    if (row && m_rowsArray.contains(row) && m_rowsArray.size() > 1) {
        m_deltaWindow = -row->rowView()->height();
        m_rowsArray.removeOne(row);
        row->deleteLater();
        row->rowView()->hide();
        row->rowView()->setParent(nullptr);
        if (m_rowsArray.size() < 2)
            m_rowsArray.first()->setCanRemove(false);
    } else {
        m_deltaWindow = 0;
    }
    updateSmartListView();
}

WTKSmartListRowController *WTKSmartListMaker::addNewRowAtEndWithoutReload()
{
    if (m_rowsArray.size() < 2 && !m_rowsArray.isEmpty())
        m_rowsArray.first()->setCanRemove(true);
    WTKSmartListRowController *row = makeRow();
    row->setCanRemove(true);
    m_rowsArray.append(row);
    row->rowView()->setParent(m_smartListView->contentView());
    row->rowView()->show();
    m_deltaWindow += row->rowView()->height();
    return row;
}

void WTKSmartListMaker::updateSmartListView()
{
    QWidget *content = m_smartListView->contentView();
    for (qsizetype i = 0; i < m_rowsArray.size(); ++i) {
        QWidget *view = m_rowsArray.at(i)->rowView();
        if (view->parentWidget() == content)
            view->setGeometry(0, int(i * view->height()), content->width(), view->height());
    }
    const int rowsHeight = int(m_rowsArray.size()) * WTKSmartListRowController::kRowHeight
        + 2 * WTKSmartListAllRowsView::kVerticalMargin;
    m_smartListView->setMinimumHeight(rowsHeight);
    // The panel keeps its top edge and grows or shrinks at the bottom; a
    // panel on screen moves there animated. A pass during an animation starts
    // from where the running one was going.
    const bool animating = m_frameAnimation && m_frameAnimation->state() == QAbstractAnimation::Running;
    const QRect frame = animating ? m_frameAnimation->endValue().toRect() : m_panel->geometry();
    const QRect target(frame.x(), frame.y(), frame.width(), frame.height() + int(m_deltaWindow));
    if (m_panel->isVisible() && target != m_panel->geometry()) {
        if (!m_frameAnimation) {
            m_frameAnimation = new QPropertyAnimation(m_panel, "geometry", this);
            m_frameAnimation->setDuration(kFrameAnimationMs);
        }
        m_frameAnimation->stop();
        m_frameAnimation->setStartValue(m_panel->geometry());
        m_frameAnimation->setEndValue(target);
        m_frameAnimation->start();
    } else {
        if (animating)
            m_frameAnimation->stop();
        m_panel->setGeometry(target);
    }
    m_smartListView->update();
}

void WTKSmartListMaker::setSmartListRowWithData(const QVariantList &data, bool anyOrAll)
{
    if (data.isEmpty() || m_rowsArray.isEmpty())
        return;
    m_rowsArray.first()->fillWithData(data.first().toMap());
    if (data.size() >= 2) {
        setAnyOrAllIndex(anyOrAll ? 1 : 0);
        for (qsizetype i = 1; i < data.size(); ++i)
            addNewRowAtEndWithoutReload()->fillWithData(data.at(i).toMap());
    }
    updateSmartListView();
}

QVariantMap WTKSmartListMaker::rules() const
{
    QVariantList list;
    for (const WTKSmartListRowController *row : m_rowsArray)
        list.append(row->rule());
    return {{QStringLiteral("Rules"), list}, {QStringLiteral("AnyOrAnd"), anyOrAllIndex()}};
}

void WTKSmartListMaker::propertyActivated()
{
    QStringList titles;
    for (const WTKSmartListRowController *row : m_rowsArray)
        titles.append(row->propertyTitle());
    const bool show = m_datasource && m_datasource->shouldShowWarningForProperties(titles);
    m_warningImageView->setVisible(show);
    m_warningTextField->setVisible(show);
}

bool WTKSmartListMaker::isWarningShown() const
{
    return !m_warningTextField->isHidden();
}

void WTKSmartListMaker::controlTextDidChange()
{
    m_okButton->setEnabled(!m_smartListNameTF->text().isEmpty());
}

void WTKSmartListMaker::OKActivated()
{
    if (m_smartListNameTF->text().isEmpty())
        return;
    if (m_datasource) {
        m_datasource->setRules(rules());
        m_datasource->rulesSet();
    }
    cancelActivated();
}

void WTKSmartListMaker::cancelActivated()
{
    if (m_panel->isVisible())
        m_panel->hide();
}

void WTKSmartListMaker::showModalOnWindow(QWidget *window)
{
    controlTextDidChange();
    if (window) {
        m_panel->setParent(window, Qt::Dialog);
        m_panel->setWindowModality(Qt::WindowModal);
        WTKWindowAdditions::centerOnParent(m_panel, window);
    } else {
        m_panel->setWindowModality(Qt::ApplicationModal);
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void WTKSmartListMaker::showNotModal()
{
    m_panel->setWindowModality(Qt::NonModal);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

void WTKSmartListMaker::setWarningString(const QString &text)
{
    m_warningTextField->setText(text);
}

void WTKSmartListMaker::setWarningImage(const QImage &image)
{
    m_warningImageView->setPixmap(QPixmap::fromImage(image));
}

QString WTKSmartListMaker::smartTitle() const
{
    return m_smartListNameTF->text();
}

void WTKSmartListMaker::setSmartTitle(const QString &title)
{
    m_smartListNameTF->setText(title);
}

void WTKSmartListMaker::setSmartTitleLabel(const QString &label)
{
    m_smartTitleLabel->setText(label);
}

void WTKSmartListMaker::setPopUpLeftLabel(const QString &label)
{
    m_popUpLeftLabel->setText(label);
}

void WTKSmartListMaker::setPopUpRightLabel(const QString &label)
{
    m_popUpRightLabel->setText(label);
}

void WTKSmartListMaker::setAnyOrAllArray(const QStringList &entries)
{
    m_anyOrAllArray = entries;
    const int index = m_anyOrAllPopUp->currentIndex();
    m_anyOrAllPopUp->clear();
    m_anyOrAllPopUp->addItems(entries);
    m_anyOrAllPopUp->setCurrentIndex(index >= 0 && index < entries.size() ? index : 0);
}

int WTKSmartListMaker::anyOrAllIndex() const
{
    return std::max(0, m_anyOrAllPopUp->currentIndex());
}

void WTKSmartListMaker::setAnyOrAllIndex(int index)
{
    m_anyOrAllPopUp->setCurrentIndex(index);
}

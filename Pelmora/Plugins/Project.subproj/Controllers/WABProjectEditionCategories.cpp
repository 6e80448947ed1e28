// The project editor's categories (a pop-up and the "Assign categories..."
// sheet) and picture (chosen from a file and cropped square).

#include "WABProjectEditionController.h"
#include "WABProjectEditionController_p.h"

#include "WABProjectCategories.h"
#include "WABProjectCategoryChoice.h"
#include "WABProjectPictureFile.h"

#include "WABProjectLabels.h"
#include "WABProjectStrings.h"
#include "WTKCategoryPanel.h"
#include "WTKIdentityImageView.h"
#include "WABProjectArtwork.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const int kPictureSide = 64;

// A small square of the category's colour for menus and the sheet.
QIcon categoryIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.isValid() ? color.darker(130) : QColor(Qt::gray));
    painter.setBrush(color.isValid() ? color : QColor(Qt::transparent));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return QIcon(pixmap);
}

} // namespace

void WABProjectEditionController::pickCategory(const QString &uniqueId)
{
    const WABProjectCategoryChoice::Choice choice
        = WABProjectCategoryChoice::pick({m_values.categoryIds, m_values.primaryCategoryId}, uniqueId);
    m_values.categoryIds = choice.chosen;
    m_values.primaryCategoryId = choice.primary;
    refreshCategoryAndPicture();
    changed();
}

void WABProjectEditionController::setCategorySelected(const QString &uniqueId, bool on)
{
    const WABProjectCategoryChoice::Choice choice
        = WABProjectCategoryChoice::setSelected({m_values.categoryIds, m_values.primaryCategoryId}, uniqueId, on);
    m_values.categoryIds = choice.chosen;
    m_values.primaryCategoryId = choice.primary;
    refreshCategoryAndPicture();
    changed();
}

QImage WABProjectEditionController::squareCropped(const QImage &image, int side)
{
    return WABProjectPictureFile::squareCropped(image, side);
}

QImage WABProjectEditionController::droppedPicture(const QMimeData *data)
{
    if (!data)
        return {};
    if (data->hasImage())
        return qvariant_cast<QImage>(data->imageData());
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            if (QImage image(url.toLocalFile()); !image.isNull())
                return image;
    return {};
}

void WABProjectEditionController::setImageViewState(bool state)
{
    m_imageViewState = state;
    if (m_fields && m_fields->picture)
        m_fields->picture->setAddButtonEnabled(state);
}

void WABProjectEditionController::addPhotoActivated()
{
    // The chosen file goes to the crop panel, as a picture dropped on the
    // well does; a cancelled choice or crop leaves the picture as it was.
    if (!m_imageViewState)
        return;
    setImageViewState(false);
    QWidget *parent = m_view ? m_view->window() : nullptr;
    const QImage image = WABProjectPictureFile::choose(parent);
    if (image.isNull()) {
        setImageViewState(true);
        return;
    }
    const WTKPictureTaker::Result cropped = WTKPictureTaker::run(image, parent);
    pictureTakerDidEnd(cropped.returnCode, cropped.image);
}

void WABProjectEditionController::pictureTakerDidEnd(int returnCode, const QImage &image)
{
    if (returnCode == 1 && !image.isNull())
        setPicture(image);
    setImageViewState(true);
}

void WABProjectEditionController::removePhotoActivated()
{
    setPicture(QImage());
}

void WABProjectEditionController::setPicture(const QImage &image)
{
    m_values.image = squareCropped(image);
    refreshCategoryAndPicture();
    changed();
}

QWidget *WABProjectEditionController::buildCategoryAndPictureRows()
{
    Fields &f = *m_fields;
    auto *rows = new QWidget();
    auto *layout = new QHBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);

    // The picture well: a double click or its add button chooses a file,
    // a dropped picture goes through the crop panel, a pasted one is taken
    // as it is.
    f.picture = new WTKIdentityImageView();
    f.picture->setObjectName(QStringLiteral("projectImageView"));
    f.picture->setFixedSize(kPictureSide + 30, kPictureSide + 26);
    f.picture->setControlSize(0);
    f.picture->setExampleImage(WABProjectArtwork::pixmap(QStringLiteral("DragProject"), 32).toImage());
    f.picture->setTitle(projectString("Drag Image Here"));
    f.picture->setDelegate(this);
    f.picture->setTarget(this);
    f.picture->setDoubleAction("addPhotoActivated");
    f.picture->setTargetForAddButton(this);
    f.picture->setActionForAddButton("addPhotoActivated");
    f.picture->setTargetForRemoveButton(this);
    f.picture->setActionForRemoveButton("removePhotoActivated");
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QString::fromLatin1(WTKIdentityImageView::changedNotification), f.picture,
        [this](const platform::Notification &) {
            const QImage pasted = wtkImageFromMimeData(QGuiApplication::clipboard()->mimeData());
            if (!pasted.isNull())
                setPicture(pasted);
        });
    layout->addWidget(f.picture, 0, Qt::AlignTop);

    auto *categoryColumn = new QVBoxLayout();
    categoryColumn->addWidget(new QLabel(projectString("Categories:")));
    f.category = new QPushButton();
    f.category->setObjectName(QStringLiteral("categoryPopUpButton"));
    f.categoryMenu = new QMenu(f.category);
    f.category->setMenu(f.categoryMenu);
    categoryColumn->addWidget(f.category);
    categoryColumn->addStretch(1);
    layout->addLayout(categoryColumn, 1);

    // The sheet follows the categories the store offers while it is open;
    // what was chosen stays chosen.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("WABLabelChangedNotification"), nullptr,
        [this](const platform::Notification &) { reloadCategorySheet(); });
    // The menu is made afresh each time it opens, ticks on the chosen ones.
    connect(f.categoryMenu, &QMenu::aboutToShow, this, [this] {
        QMenu *menu = m_fields->categoryMenu;
        menu->clear();
        QAction *none = menu->addAction(categoryIcon(QColor()), WABProjectCategories::noneCategoryName());
        none->setCheckable(true);
        connect(none, &QAction::triggered, this, [this] { pickCategory(QString()); });
        bool ticked = false;
        for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories()) {
            QAction *item = menu->addAction(categoryIcon(category.color), category.name);
            item->setCheckable(true);
            item->setChecked(m_values.categoryIds.contains(category.uniqueId));
            ticked = ticked || item->isChecked();
            const QString id = category.uniqueId;
            connect(item, &QAction::triggered, this, [this, id] { pickCategory(id); });
        }
        // Categories the store no longer offers tick nothing: "No Category"
        // stands for them.
        none->setChecked(!ticked);
        menu->addSeparator();
        connect(menu->addAction(projectString("Assign categories...")), &QAction::triggered, this,
                &WABProjectEditionController::openCategorySheet);
    });
    return rows;
}

void WABProjectEditionController::openCategorySheet()
{
    if (!m_categorySheet) {
        m_categorySheet = new WTKCategoryPanel(
            {projectString("Assign categories..."),
             platform::localizedString(QStringLiteral("Edit Categories..."), QStringLiteral("TasksStrings")),
             projectString("Set Primary"), projectString("Close")},
            m_view ? m_view->window() : nullptr);
        m_categorySheet->setObjectName(QStringLiteral("categoryLabelPanel"));
        // A tick marks the window edited; the primary button does not.
        connect(m_categorySheet, &WTKCategoryPanel::tickChanged, this, [this](int row, bool on) {
            setCategorySelected(m_sheetCategoryIds.value(row), on);
            reloadCategorySheet();
        });
        connect(m_categorySheet, &WTKCategoryPanel::primaryClicked, this, [this](int row) {
            const WABProjectCategoryChoice::Choice choice = WABProjectCategoryChoice::pick(
                {m_values.categoryIds, m_values.primaryCategoryId}, m_sheetCategoryIds.value(row));
            m_values.categoryIds = choice.chosen;
            m_values.primaryCategoryId = choice.primary;
            refreshCategoryAndPicture();
            reloadCategorySheet();
        });
        connect(m_categorySheet, &WTKCategoryPanel::editClicked, this,
                [this] { WABProjectCategories::openCategoryEditing(this); });
        connect(m_categorySheet, &WTKCategoryPanel::closeClicked, this, &WABProjectEditionController::closeCategorySheet);
    }
    reloadCategorySheet();
    m_categorySheet->openSheet();
    refreshCategoryAndPicture();
}

void WABProjectEditionController::reloadCategorySheet()
{
    if (!m_categorySheet)
        return;
    // "No Category" first: it cannot be unticked while it is the choice.
    QList<WABProjectCategories::Category> offered{
        {QString(), WABProjectCategories::noneCategoryName(), QColor(), true}};
    offered.append(WABProjectCategories::projectCategories());
    QList<WTKCategoryPanel::Row> rows;
    m_sheetCategoryIds.clear();
    for (const WABProjectCategories::Category &category : std::as_const(offered)) {
        m_sheetCategoryIds << category.uniqueId;
        const bool chosen = category.uniqueId.isEmpty() ? m_values.categoryIds.isEmpty()
                                                        : m_values.categoryIds.contains(category.uniqueId);
        rows.append({category.name, category.color, categoryIcon(category.color), chosen,
                     !category.uniqueId.isEmpty() && category.uniqueId == m_values.primaryCategoryId,
                     category.uniqueId});
    }
    m_categorySheet->setRows(rows);
}

void WABProjectEditionController::closeCategorySheet()
{
    if (m_categorySheet)
        m_categorySheet->close();
    refreshCategoryAndPicture();
    changed();
}

void WABProjectEditionController::refreshCategoryAndPicture()
{
    if (!m_fields || !m_fields->category)
        return;
    Fields &f = *m_fields;
    const WABProjectCategories::Category primary = WABProjectCategories::categoryForUniqueId(
        m_values.categoryIds.isEmpty() ? QString() : m_values.primaryCategoryId);
    QString title = primary.isNone ? WABProjectCategories::noneCategoryName() : primary.name;
    if (m_values.categoryIds.size() > 1)
        title += QStringLiteral(" (+%1)").arg(m_values.categoryIds.size() - 1);
    f.category->setText(title);
    f.category->setIcon(categoryIcon(primary.isNone ? QColor() : primary.color));
    f.picture->setImage(m_values.image);
    f.picture->setRemoveButtonEnabled(!m_values.image.isNull());
}

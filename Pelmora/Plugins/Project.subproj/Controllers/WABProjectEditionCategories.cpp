// The project editor's categories (a pop-up and the "Assign categories..."
// sheet) and picture (chosen from a file and cropped square).

#include "WABProjectEditionController.h"
#include "WABProjectEditionController_p.h"

#include "WABProjectCategories.h"
#include "WABProjectCategoryChoice.h"
#include "WABProjectPictureFile.h"

#include "WABProjectLabels.h"
#include "WABProjectStrings.h"
#include "WTKCheckButtonDelegate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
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

    auto *pictureColumn = new QVBoxLayout();
    f.picture = new QLabel();
    f.picture->setObjectName(QStringLiteral("projectImageView"));
    f.picture->setFixedSize(kPictureSide, kPictureSide);
    f.picture->setAlignment(Qt::AlignCenter);
    f.picture->setFrameShape(QFrame::StyledPanel);
    // A picture dropped on the view becomes the project's.
    f.picture->setAcceptDrops(true);
    f.picture->installEventFilter(this);
    pictureColumn->addWidget(f.picture);
    auto *pictureButtons = new QHBoxLayout();
    auto *choose = new QPushButton(projectString("Choose..."));
    f.removePicture = new QPushButton(projectString("Remove"));
    pictureButtons->addWidget(choose);
    pictureButtons->addWidget(f.removePicture);
    pictureColumn->addLayout(pictureButtons);
    layout->addLayout(pictureColumn);

    auto *categoryColumn = new QVBoxLayout();
    categoryColumn->addWidget(new QLabel(projectString("Categories:")));
    f.category = new QPushButton();
    f.category->setObjectName(QStringLiteral("categoryPopUpButton"));
    f.categoryMenu = new QMenu(f.category);
    f.category->setMenu(f.categoryMenu);
    categoryColumn->addWidget(f.category);
    categoryColumn->addStretch(1);
    layout->addLayout(categoryColumn, 1);

    connect(choose, &QPushButton::clicked, this, [this] {
        const QImage image = WABProjectPictureFile::choose(m_view ? m_view->window() : nullptr);
        if (!image.isNull())
            setPicture(image);
    });
    connect(f.removePicture, &QPushButton::clicked, this, [this] { setPicture(QImage()); });
    // The menu is made afresh each time it opens, ticks on the chosen ones.
    connect(f.categoryMenu, &QMenu::aboutToShow, this, [this] {
        QMenu *menu = m_fields->categoryMenu;
        menu->clear();
        QAction *none = menu->addAction(categoryIcon(QColor()), WABProjectCategories::noneCategoryName());
        none->setCheckable(true);
        none->setChecked(m_values.categoryIds.isEmpty());
        connect(none, &QAction::triggered, this, [this] { pickCategory(QString()); });
        for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories()) {
            QAction *item = menu->addAction(categoryIcon(category.color), category.name);
            item->setCheckable(true);
            item->setChecked(m_values.categoryIds.contains(category.uniqueId));
            const QString id = category.uniqueId;
            connect(item, &QAction::triggered, this, [this, id] { pickCategory(id); });
        }
        menu->addSeparator();
        connect(menu->addAction(projectString("Assign categories...")), &QAction::triggered, this,
                &WABProjectEditionController::openCategorySheet);
    });
    return rows;
}

void WABProjectEditionController::openCategorySheet()
{
    QDialog sheet(m_view ? m_view->window() : nullptr);
    sheet.setWindowTitle(projectString("Assign categories..."));
    auto *layout = new QVBoxLayout(&sheet);
    auto *list = new QListWidget();
    WTKCheckButtonDelegate::installCategoryBoxes(list);
    layout->addWidget(list);
    auto *primary = new QPushButton(projectString("Primary"));
    primary->setEnabled(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(primary, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    QList<WABProjectCategories::Category> offered{
        {QString(), WABProjectCategories::noneCategoryName(), QColor(), true}};
    offered.append(WABProjectCategories::projectCategories());
    bool filling = false;
    const auto fill = [&] {
        filling = true;
        list->clear();
        for (const WABProjectCategories::Category &category : offered) {
            auto *item = new QListWidgetItem(categoryIcon(category.color), category.name, list);
            const bool chosen = category.uniqueId.isEmpty() ? m_values.categoryIds.isEmpty()
                                                            : m_values.categoryIds.contains(category.uniqueId);
            item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
            item->setData(WTKCheckButtonDelegate::ColorRole, category.color);
            QFont font = item->font();
            font.setBold(!category.uniqueId.isEmpty() && category.uniqueId == m_values.primaryCategoryId);
            item->setFont(font);
            // "No Category" stays ticked while it is the choice.
            if (category.uniqueId.isEmpty() && chosen)
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
        filling = false;
    };
    fill();
    QObject::connect(list, &QListWidget::itemChanged, &sheet, [&](QListWidgetItem *item) {
        if (filling)
            return;
        const int row = list->row(item);
        setCategorySelected(offered.value(row).uniqueId, item->checkState() == Qt::Checked);
        fill();
        list->setCurrentRow(row);
    });
    QObject::connect(list, &QListWidget::currentRowChanged, primary, [primary](int row) { primary->setEnabled(row > 0); });
    QObject::connect(primary, &QPushButton::clicked, &sheet, [&] {
        const int row = list->currentRow();
        pickCategory(offered.value(row).uniqueId);
        fill();
        list->setCurrentRow(row);
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::accept);
    sheet.exec();
    refreshCategoryAndPicture();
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
    if (m_values.image.isNull()) {
        f.picture->setPixmap(QPixmap());
        f.picture->setText(projectString("Drag Image Here"));
        f.picture->setWordWrap(true);
    } else {
        f.picture->setPixmap(QPixmap::fromImage(m_values.image.scaled(
            kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    f.removePicture->setEnabled(!m_values.image.isNull());
}

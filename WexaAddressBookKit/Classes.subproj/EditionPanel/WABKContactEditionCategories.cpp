// The categories of the edition panel: the pop-up that picks one quickly,
// the sheet whose table assigns several and chooses the primary one. The
// rules they keep are those of WABKCategoryAssignment; the categories come
// from the document delegate's category controller.

#include "WABKContactEditionController.h"
#include "WABKContactEditionController_p.h"

#include "WABKContactDocumentProtocol.h"
#include "WABKContactMultiAddress.h"
#include "WABKContactMultiEmail.h"
#include "WABKContactMultiPhone.h"
#include "WABKEditionView.h"
#include "WABKStrings.h"
#include "WCKPerson.h"
#include "WTKCategoryPanel.h"
#include "platform/foundation/KeyValueCoding.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr int kPersonCategoryType = 1;
constexpr int kSelectionColumn = 0;
constexpr int kNameColumn = 1;

QVariant keyOf(const QVariant &object, const char *key)
{
    return platform::valueForKey(object, QString::fromLatin1(key));
}

} // namespace

void WABKContactEditionController::Private::loadCategoryList()
{
    categories.clear();
    QObject *controller = delegate ? delegate->categoryController() : nullptr;
    QList<QObject *> records;
    if (controller)
        QMetaObject::invokeMethod(controller, "categoryObjectsContainingType", Qt::DirectConnection,
                                  Q_RETURN_ARG(QList<QObject *>, records), Q_ARG(int, kPersonCategoryType),
                                  Q_ARG(bool, true));
    QStringList ids;
    for (QObject *record : std::as_const(records)) {
        if (!record)
            continue;
        const QVariant object = QVariant::fromValue(record);
        Category category;
        category.id = keyOf(object, "uniqueId").toString();
        category.name = keyOf(object, "name").toString();
        category.color = keyOf(object, "color").value<QColor>();
        const QVariant image = keyOf(object, "image");
        if (image.canConvert<QImage>() && !image.value<QImage>().isNull())
            category.image = QIcon(QPixmap::fromImage(image.value<QImage>()));
        else if (image.canConvert<QIcon>())
            category.image = image.value<QIcon>();
        category.object = object;
        if (category.id.isEmpty() || ids.contains(category.id))
            continue;
        ids << category.id;
        categories.push_back(category);
    }
    // The no-category entry always leads, even from a controller without one.
    if (!ids.contains(WABKCategoryAssignment::noneId())) {
        categories.insert(categories.begin(), Category{WABKCategoryAssignment::noneId(),
                                                       WABKLocalized(QStringLiteral("No Category")), {}, {}, {}});
        ids.prepend(WABKCategoryAssignment::noneId());
    } else if (ids.first() != WABKCategoryAssignment::noneId()) {
        const int at = int(ids.indexOf(WABKCategoryAssignment::noneId()));
        std::rotate(categories.begin(), categories.begin() + at, categories.begin() + at + 1);
        ids.move(at, 0);
    }
    assignment.setOffered(ids, existingCategoryIds(assignment.assigned()));
}

QStringList WABKContactEditionController::Private::existingCategoryIds(const QStringList &ids) const
{
    QObject *controller = delegate ? delegate->categoryController() : nullptr;
    QStringList existing;
    for (const QString &id : ids) {
        if (!controller || id == WABKCategoryAssignment::noneId())
            continue;
        QObject *found = nullptr;
        // An id that names no category gives the no-category entry.
        if (QMetaObject::invokeMethod(controller, "categoryObjectForUniqueId", Qt::DirectConnection,
                                      Q_RETURN_ARG(QObject *, found), Q_ARG(QString, id))
            && found && keyOf(QVariant::fromValue(found), "uniqueId").toString() == id)
            existing << id;
    }
    return existing;
}

void WABKContactEditionController::Private::rebuildCategoryPopUp()
{
    const QSignalBlocker blocker(categoryPopUp);
    categoryPopUp->clear();
    for (const Category &category : categories)
        categoryPopUp->addItem(category.image, category.name, category.id);
    if (allows(&WABKContactDocumentProtocol::shouldAllowEditCategories)) {
        categoryPopUp->insertSeparator(categoryPopUp->count());
        categoryPopUp->addItem(WABKLocalized(QStringLiteral("Assign categories...")));
    }
    selectPrimaryInPopUp();
}

void WABKContactEditionController::Private::selectPrimaryInPopUp()
{
    const QSignalBlocker blocker(categoryPopUp);
    categoryPopUp->setCurrentIndex(categoriesLoaded ? assignment.popupIndex() : 0);
    // The menu ticks every assigned category.
    const QList<bool> ticks = q->categoryMenuTicks();
    for (int item = 0; item < int(ticks.size()); ++item) {
        if (!categoryPopUp->itemData(item).toString().isEmpty())
            categoryPopUp->setItemData(item, ticks.at(item) ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
}

int WABKContactEditionController::Private::categoryRow(const QString &id) const
{
    for (size_t row = 0; row < categories.size(); ++row) {
        if (categories[row].id == id)
            return int(row);
    }
    return -1;
}

void WABKContactEditionController::Private::loadCategories(const WCKPerson &contact)
{
    // Categories of the contact that are no longer of the person kind stay
    // with it, though neither the pop-up nor the sheet shows them.
    const QSet<QString> idSet = contact.categoryIds();
    const QStringList ids(idSet.begin(), idSet.end());
    assignment.load(ids, contact.primaryCategoryId(), existingCategoryIds(ids));
    categoriesLoaded = true;
    selectPrimaryInPopUp();
}

void WABKContactEditionController::Private::saveCategories(WCKPerson &contact)
{
    // A panel that never showed categories leaves the contact's alone.
    if (!categoriesLoaded)
        return;
    contact.removeCategoriesIds(contact.categoryIds());
    const WABKCategoryAssignment::Save save = assignment.save();
    if (!save.primary.isEmpty())
        contact.setPrimaryCategoryId(save.primary);
    if (!save.added.isEmpty())
        contact.addCategoriesIds(QSet<QString>(save.added.begin(), save.added.end()));
}

QStringList WABKContactEditionController::categoryIds() const
{
    QStringList ids;
    for (const auto &category : d->categories)
        ids << category.id;
    return ids;
}

QStringList WABKContactEditionController::assignedCategories() const
{
    return d->assignment.assigned();
}

QString WABKContactEditionController::primaryCategory() const
{
    return d->assignment.primary();
}

QList<bool> WABKContactEditionController::categoryMenuTicks() const
{
    QList<bool> ticks;
    bool any = false;
    for (int item = 0; item < d->categoryPopUp->count(); ++item) {
        const QString id = d->categoryPopUp->itemData(item).toString();
        const bool ticked = !id.isEmpty() && d->assignment.isAssigned(id);
        any = any || ticked;
        ticks << ticked;
    }
    if (!any && !ticks.isEmpty())
        ticks[0] = true;
    return ticks;
}

void WABKContactEditionController::chooseCategory(const QString &id)
{
    if (id.isEmpty() || !categoryIds().contains(id))
        return;
    d->assignment.choose(id);
    d->selectPrimaryInPopUp();
    d->markEdited();
}

void WABKContactEditionController::categoryActivated(int index)
{
    if (index < 0 || index >= d->categoryPopUp->count())
        return;
    const QString id = d->categoryPopUp->itemData(index).toString();
    if (!id.isEmpty()) {
        d->assignment.choose(id);
        d->selectPrimaryInPopUp();
        d->markEdited();
        return;
    }
    if (index == d->categoryPopUp->count() - 1
        && d->allows(&WABKContactDocumentProtocol::shouldAllowEditCategories))
        d->openCategoryPanel();
    d->selectPrimaryInPopUp();
}

void WABKContactEditionController::Private::openCategoryPanel()
{
    if (!categoryPanel) {
        auto *panel = new WTKCategoryPanel({ WABKLocalized(QStringLiteral("Assign categories...")),
                                             WABKLocalized(QStringLiteral("Edit Categories...")),
                                             WABKLocalized(QStringLiteral("Set As Primary")),
                                             WABKLocalized(QStringLiteral("OK")) },
                                           view ? view->window() : nullptr);
        categoryPanel = panel;
        categoryTable = panel->table();
        primaryButton = panel->primaryButton();
        QObject::connect(panel, &WTKCategoryPanel::tickChanged, q, [this](int row, bool on) { q->setCategoryTicked(row, on); });
        QObject::connect(panel, &WTKCategoryPanel::editClicked, q, [this] { q->editCategoriesActivated(); });
        QObject::connect(panel, &WTKCategoryPanel::primaryClicked, q, [this] { q->setPrimaryCategoryActivated(); });
        QObject::connect(panel, &WTKCategoryPanel::closeClicked, q, [this] { q->closeCategoryPanelActivated(); });
    }
    reloadCategoryTable();
    categoryPanel->openSheet();
}

void WABKContactEditionController::Private::reloadCategoryTable()
{
    if (!categoryPanel)
        return;
    QList<WTKCategoryPanel::Row> rows;
    for (const Category &category : categories)
        rows.append({ category.name, category.color, category.image, assignment.isAssigned(category.id),
                      category.id == assignment.primary(), category.id });
    categoryPanel->setRows(rows);
}

void WABKContactEditionController::setCategoryTicked(int row, bool on)
{
    if (row < 0 || row >= int(d->categories.size()))
        return;
    d->assignment.setTicked(d->categories[size_t(row)].id, on);
    d->reloadCategoryTable();
}

void WABKContactEditionController::setPrimaryCategoryActivated()
{
    const int row = d->categoryTable ? d->categoryTable->currentRow() : -1;
    if (row <= 0 || row >= int(d->categories.size()))
        return;
    d->assignment.makePrimary(d->categories[size_t(row)].id);
    d->reloadCategoryTable();
}

void WABKContactEditionController::closeCategoryPanelActivated()
{
    if (d->categoryPanel)
        d->categoryPanel->accept();
    d->markEdited();
    d->selectPrimaryInPopUp();
}

void WABKContactEditionController::editCategoriesActivated()
{
    QObject *controller = d->delegate ? d->delegate->categoryController() : nullptr;
    if (controller)
        QMetaObject::invokeMethod(controller, "createNewCategory", Qt::DirectConnection,
                                  Q_ARG(QObject *, d->primaryButton));
}

void WABKContactEditionController::categoriesDidChange()
{
    d->loadCategoryList();
    d->rebuildCategoryPopUp();
    d->reloadCategoryTable();
}

QDialog *WABKContactEditionController::categoryPanel() const
{
    return d->categoryPanel;
}

QTableWidget *WABKContactEditionController::categoryTableView() const
{
    return d->categoryTable;
}

QPushButton *WABKContactEditionController::primaryButton() const
{
    return d->primaryButton;
}

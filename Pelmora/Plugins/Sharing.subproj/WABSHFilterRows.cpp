#include "WABSHFilterRows.h"

#include "WABCategoryShared.h"
#include "WABListDisplay.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

namespace WABSHFilterRows {

WABTaskSourceListRowDelegate *rowDelegate(const QImage &leaf, std::function<const WABSHCategoryController *()> categories,
    const QString &headingText, std::function<void(QObject *sender)> rowButton, QObject *parent)
{
    auto *rows = new WABTaskSourceListRowDelegate(
        [leaf, categories = std::move(categories)](WABTaskSourceRows::RowImage image, const QString &reference) -> QImage {
            using WABTaskSourceRows::RowImage;
            switch (image) {
            case RowImage::All:
            case RowImage::SmartFilter:
                return leaf;
            case RowImage::NoCategory:
                return WABCategoryShared::noneCategoryImage();
            case RowImage::CategoryDot: {
                QColor color(Qt::gray);
                if (const WABSHCategoryController *shown = categories())
                    for (const WABSHCategoryController::Category &category : shown->categories())
                        if (category.uniqueId() == reference && category.color().isValid())
                            color = category.color();
                color.setAlphaF(0.9f);
                return WABListDisplay::labelOnImage(leaf, color, true);
            }
            default:
                return {};
            }
        },
        parent);
    // The categories of a peer are its own, not the user's.
    rows->setHeadingText(3, headingText);
    rows->setRowButtonAction(std::move(rowButton));
    return rows;
}

std::optional<WABTaskSourceRows::Contact> localContact(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    const auto person = std::dynamic_pointer_cast<WCKPerson>(book ? book->recordForUniqueId(uniqueId) : nullptr);
    if (!person)
        return std::nullopt;
    return WABTaskSourceRows::Contact{
        person->isCompany() ? person->displayOrgNameWithFullName() : person->displayFullNameWithOrgName(), person->isCompany()};
}

} // namespace WABSHFilterRows

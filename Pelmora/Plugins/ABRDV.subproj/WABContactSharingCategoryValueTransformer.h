#pragma once

#include "WABRDVCategoryController.h"

#include "platform/ui/ValueTransformer.h"

#include <memory>

class WTKDetailsPopUpButton;

// A shared contact's primary category id as the row of the label pop-up
// that lists its peer's categories ("No Category" first, as the category
// controller orders them), and back. An id the peer does not know, or none,
// shows as "No Category"; a row past the list gives no id.
class WABContactSharingCategoryValueTransformer : public platform::ValueTransformer
{
public:
    explicit WABContactSharingCategoryValueTransformer(std::shared_ptr<const WABRDVCategoryController> categories);

    QVariant transformedValue(const QVariant &value) const override;
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &value) const override;

    const std::shared_ptr<const WABRDVCategoryController> &categoryController() const { return m_categories; }

    // Fills the pop-up with the peer's categories (name, colour dot, the id
    // as data) and selects the row of the id.
    void fillPopUp(WTKDetailsPopUpButton *popUp, const QString &primaryCategoryId) const;
    // The id of the pop-up row chosen; none for a row past the list.
    QString categoryIdAt(int row) const { return reverseTransformedValue(row).toString(); }

private:
    void rebuild(class QMenu *menu) const;

    std::shared_ptr<const WABRDVCategoryController> m_categories;
};

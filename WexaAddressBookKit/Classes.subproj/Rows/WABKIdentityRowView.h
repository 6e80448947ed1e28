#pragma once

#include "WABKDetailsLogic.h"

#include "WCKPerson.h"
#include "WTKRowView.h"

#include <QImage>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class WTKIdentityImageView;
class WTKReflectImageView;

// The top row of a contact: the photo with its reflection, an optional
// sticker, and ten fields (names, job title, departments, company) that flow
// into lines like words. A person shows the names first in the large bold
// font; a company shows the company first. Empty fields, and those the
// template leaves out, hide outside edit mode.
class WABKIdentityRowView : public WTKRowView
{
    Q_OBJECT
public:
    explicit WABKIdentityRowView(const QRect &frame, QWidget *parent = nullptr);
    ~WABKIdentityRowView() override;

    QLineEdit *field(WABKDetails::IdentityField which) const { return m_fields[which]; }
    QLineEdit *prefixTextField() const { return m_fields[WABKDetails::Prefix]; }
    QLineEdit *firstNameTextField() const { return m_fields[WABKDetails::FirstName]; }
    QLineEdit *lastNameTextField() const { return m_fields[WABKDetails::LastName]; }
    QLineEdit *companyTextField() const { return m_fields[WABKDetails::Company]; }
    // The contact property each field shows.
    static QString propertyForField(WABKDetails::IdentityField which);

    // Binds the "isCompany" binding to the contact's person flags and shows
    // the contact's fields; writes of the fields go to the contact.
    void bind(const QString &binding, const WCKPersonPtr &person);
    void unbind(const QString &binding);
    // Reads every field from the bound contact.
    void refreshFields();
    bool isCompany() const { return m_isCompany; }
    void setCompany(bool company);

    // The photo well (56 x 56 at (10, 0)), and under it the reflection of
    // the photo (56 x 19 at (10, 57)). A picture dropped on the well in edit
    // mode becomes the contact's.
    WTKIdentityImageView *imageView() const { return m_imageView; }
    WTKReflectImageView *imageReflectView() const { return m_imageReflectView; }
    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    // The sticker, 80 x 27 in the top right corner (it keeps its distance
    // to the right edge), hidden unless shown; the host gives its picture,
    // which is scaled down to fit, keeping its proportions.
    QLabel *stickImageView() const { return m_stickImageView; }
    void setStickImage(const QImage &image);
    void setShowStickImage(bool flag);
    bool showStickImage() const { return m_showStickImage; }
    void setTemplateAttributes(const std::optional<QStringList> &attributes);
    std::optional<QStringList> templateAttributes() const { return m_attributes; }

    void setEdited(bool flag) override;
    bool isEdited() const { return m_edited; }
    void setMaxWidth(qreal width) override;
    bool canBeHidden() const override { return false; }
    void adjustFrameUsingRightControl() override;
    void resetKeyViews();
    QWidget *firstKeyView() const;
    QWidget *lastKeyView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyFonts();
    void sizeField(QLineEdit *field);
    void stopObserving();
    void showImage(const QImage &image);
    void wellChanged();

    std::array<QLineEdit *, WABKDetails::IdentityFieldCount> m_fields{};
    WCKPersonPtr m_person;
    int m_observer = 0;
    bool m_isCompany = false;
    bool m_edited = false;
    bool m_showStickImage = false;
    std::optional<QStringList> m_attributes;
    QImage m_image;
    WTKIdentityImageView *m_imageView = nullptr;
    WTKReflectImageView *m_imageReflectView = nullptr;
    QLabel *m_stickImageView = nullptr;
    bool m_showingImage = false;
};

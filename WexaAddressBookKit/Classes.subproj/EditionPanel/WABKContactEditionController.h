#pragma once

// The tabbed panel in which the contact card edits one contact: a header
// with the contact's name, organization, main e-mail address and phone
// number, a strip of nine tab buttons and nine pages: identity (with the
// picture, birthday, rating, categories and project), e-mails, phones,
// addresses, chat and web pages, dates, related names, note and custom
// fields. The pages of the fourth and later tabs come from the page
// registry (WABKEditionPage.h).
//
// The card creates one panel per edit, hands it the label source and the
// document delegate, loads the editable copy of the contact, shows
// editionView() and, when editing ends on an edited window, calls
// saveToContact(), its delegate's save, then saveRolesToGroup() on
// relationController(). A panel destroyed without saving changes nothing:
// every tab works on its own copies.

#include "WABKEditionLogic.h"
#include "WTKIdentityImageViewDelegate.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class WABKContactDocumentProtocol;
class WABKContactMultiAddress;
class WABKContactMultiEmail;
class WABKContactMultiPhone;
class WABKEditionPage;
class WABKEditionView;
class WABKLabelDataSource;
class WCKPerson;
class WTKCalendarComboBox;
class WTKCompleteTextField;
class WTKDetailsPopUpButton;
class WTKIdentityImageView;
class WTKStarSlider;
class WTKTRNavigationBar;
enum class WABKEditionSlot;

// The identity fields, in the order of their properties' table.
enum class WABKIdentityField {
    FirstName,
    MiddleName,
    LastName,
    Suffix,
    MaidenName,
    NickName,
    PhoneticFirstName,
    PhoneticMiddleName,
    PhoneticLastName,
    Company,
    JobTitle,
    UnitOne,
    UnitTwo,
    UnitThree,
    CompanyId,
    Prefix,
};
inline constexpr int WABKIdentityFieldCount = 16;
// The address-book property a field edits.
QString wabkIdentityFieldProperty(WABKIdentityField field);
// Whether typing in the field refreshes the header (not the phonetic names,
// units, company id, nor the prefix, refreshed when its editing ends).
bool wabkIdentityFieldRefreshesHeader(WABKIdentityField field);

class WABKContactEditionController : public QObject, public WTKIdentityImageViewDelegate
{
    Q_OBJECT
public:
    explicit WABKContactEditionController(QObject *parent = nullptr);
    ~WABKContactEditionController() override;

    // The root view; the card reparents it into its window.
    WABKEditionView *editionView() const;
    WTKTRNavigationBar *titleNavigBar() const;
    QStackedWidget *editionTabView() const;
    // The related-names page (none when no page fills that slot).
    WABKEditionPage *relationController() const;
    WABKEditionPage *pageForSlot(WABKEditionSlot slot) const;
    WABKContactMultiEmail *emailEditor() const;
    WABKContactMultiPhone *phoneEditor() const;
    WABKContactMultiAddress *addressEditor() const;

    // Not owned; set before loading.
    void setDocumentDelegate(WABKContactDocumentProtocol *delegate);
    WABKContactDocumentProtocol *documentDelegate() const;
    // Handed to every editor and page that takes one.
    void setLabelDataSource(WABKLabelDataSource *source);

    void loadFromContact(const WCKPerson &contact);
    void saveToContact(WCKPerson &contact);

    // The name shown in the header and used as the window's title.
    QString windowTitle() const;
    QString title() const;
    // False while a picture chooser is open (the add button is off then).
    Q_INVOKABLE bool imageViewState() const override;
    void setImageViewState(bool state);

    // Whether the user changed anything since loading.
    bool isDocumentEdited() const;

    // The tab buttons' actions: shows the button's page and its draw mode.
    void displayTab(int button);

    // Header.
    QLabel *mainTextField() const;
    QLabel *secondTextField() const;
    QLabel *mailAndPhoneTextField() const;
    // Identity page.
    QComboBox *identityField(WABKIdentityField field) const;
    WTKCompleteTextField *completingField(WABKIdentityField field) const; // none for the prefix
    QCheckBox *showAsCompanyButton() const;
    QCheckBox *birthdayButton() const;
    WTKCalendarComboBox *birthdayComboBox() const;
    WTKIdentityImageView *photoImageView() const;
    WTKStarSlider *ratingView() const;
    QComboBox *categoryPopUpButton() const;
    // The project steps' pull-down, driven by the host's project selector;
    // hidden when the host offers no projects.
    WTKDetailsPopUpButton *contactProjectPopUpButton() const;
    bool pictureHasChanged() const;
    QStringList titleArray() const;

    // Identity actions, as the controls send them.
    void isCompanyActivated();
    void birthdayActivated();
    // The picture well's double click and its add and remove buttons.
    Q_INVOKABLE void addPhotoActivated();
    Q_INVOKABLE void removePhotoActivated();
    // The end of the picture chooser: 1 with a picture, anything else a cancel.
    Q_INVOKABLE void pictureTakerDidEnd(int returnCode, const QImage &image) override;
    // Where the add button gets its picture: a file dialog by default.
    using PictureChooser = std::function<QImage(QWidget *parent)>;
    static void setPictureChooser(PictureChooser chooser);
    // A picture from the chooser (the enterprise group editor's logo takes
    // its pictures the same way); null when none was chosen.
    static QImage choosePicture(QWidget *parent);
    // The prefix field's completion of a typed text (marks the window edited
    // unless it completes).
    QString completedPrefix(const QString &typed);
    // What the Tab key does in a field: takes the item chosen in its list.
    void tabPressedInField(WABKIdentityField field);

    // Categories.
    QStringList categoryIds() const;       // offered, in the pop-up's order
    QStringList assignedCategories() const;
    QString primaryCategory() const;
    void categoryActivated(int index);     // a pop-up item
    // A category chosen outside the panel (the card's label menus): as the
    // pop-up's choice of it; an id the panel does not offer is ignored.
    void chooseCategory(const QString &id);
    // The ticks of the pop-up's menu (item 0 when none is ticked).
    QList<bool> categoryMenuTicks() const;
    QDialog *categoryPanel() const;
    QTableWidget *categoryTableView() const;
    QPushButton *primaryButton() const;
    void setCategoryTicked(int row, bool on);  // a click in the sheet's check column
    void setPrimaryCategoryActivated();
    void closeCategoryPanelActivated();
    void editCategoriesActivated();
    void categoriesDidChange();

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // The user changed something: the card's window is to be marked edited.
    void documentEdited();

private:
    struct Private;
    std::unique_ptr<Private> d;
    friend struct Private;
};

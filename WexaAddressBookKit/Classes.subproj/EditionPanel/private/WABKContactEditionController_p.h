#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaAddressBookKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaAddressBookKit itself and its own tests can include it.
//

#include "WABKCategoryAssignment.h"
#include "WABKContactEditionController.h"
#include "WABKEditionPage.h"
#include "WABKProjectStepSelector.h"
#include "WTKCategoryPanel.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QVariant>

#include <array>
#include <vector>

class QWidget;

struct WABKContactEditionController::Private
{
    explicit Private(WABKContactEditionController *q) : q(q) {}

    WABKContactEditionController *q;

    // Set-up (in the panel's constructor, in this order).
    void buildView();
    void buildHeader();
    void buildTabs();
    void buildIdentityPage(QWidget *page);
    void buildListEditors();
    void buildPages();
    void observeNotifications();

    void markEdited();
    // Asks the host for the contact's project steps and hands it the pop-up.
    void loadProjectSelector(const WCKPerson &contact);
    void rebuildMailAndPhoneLine();
    void headerChanged(const QString &property, bool fromOwnUID, const QVariant &values);

    // Identity.
    void loadIdentity(const WCKPerson &contact);
    void saveIdentity(WCKPerson &contact);
    void updateTitle();
    void fieldTextChanged(WABKIdentityField field);
    void completeField(WABKIdentityField field);
    void prefixEdited(const QString &typed);
    void showHeaderLines();
    QString fieldText(WABKIdentityField field) const;
    static QStringList buildPrefixList();

    // Categories.
    struct Category
    {
        QString id;
        QString name;
        QColor color;
        QIcon image;
        QVariant object;
    };
    void loadCategoryList();
    // Those of the ids that name a category of the category controller.
    QStringList existingCategoryIds(const QStringList &ids) const;
    void rebuildCategoryPopUp();
    void reloadCategoryTable();
    void selectPrimaryInPopUp();
    void openCategoryPanel();
    void loadCategories(const WCKPerson &contact);
    void saveCategories(WCKPerson &contact);
    int categoryRow(const QString &id) const;

    bool allows(bool (WABKContactDocumentProtocol::*question)()) const;

    WABKContactDocumentProtocol *delegate = nullptr;
    WABKLabelDataSource *labelSource = nullptr;
    QString refUID;
    bool edited = false;
    bool loading = false;

    // The views (owned by the edition view's tree).
    QPointer<WABKEditionView> view;
    WTKTRNavigationBar *navigationBar = nullptr;
    QStackedWidget *tabView = nullptr;
    QLabel *mainText = nullptr;
    QLabel *secondText = nullptr;
    QLabel *mailAndPhoneText = nullptr;
    std::array<QComboBox *, WABKIdentityFieldCount> fields{};
    QCheckBox *showAsCompany = nullptr;
    QCheckBox *birthdayButton = nullptr;
    WTKCalendarComboBox *birthdayField = nullptr;
    WTKIdentityImageView *photo = nullptr;
    WTKStarSlider *rating = nullptr;
    QComboBox *categoryPopUp = nullptr;
    WTKDetailsPopUpButton *projectPopUp = nullptr;

    // The tab controllers in the order of loading and saving: e-mails,
    // phones and addresses, then the pages by slot.
    std::unique_ptr<WABKContactMultiEmail> emails;
    std::unique_ptr<WABKContactMultiPhone> phones;
    std::unique_ptr<WABKContactMultiAddress> addresses;
    std::array<std::unique_ptr<WABKEditionPage>, WABKEditionSlotCount> pages;
    // Made by the host at each load while projects are allowed; it drives
    // projectPopUp, which may go first.
    std::unique_ptr<WABKProjectStepSelector> projectSelector;

    // Identity state.
    bool isCompany = false;
    QVariant loadedRating;
    qint64 loadedFlags = 0;
    bool imageViewState = true;
    bool pictureHasChanged = false;
    QString contactName;
    QString companyName;
    QString title;
    QString mainPhone;
    QString mainEmail;
    QStringList titleArray;
    QString searchedKey;
    // The prefix field's text as last left, and the part of it the user
    // typed (without a completion's tail): whether an edit typed or deleted.
    QString prefixShown;
    QString prefixTyped;

    // Categories.
    std::vector<Category> categories;
    WABKCategoryAssignment assignment;
    QPointer<WTKCategoryPanel> categoryPanel;
    QTableWidget *categoryTable = nullptr;
    QPushButton *primaryButton = nullptr;
    bool categoriesLoaded = false;
};

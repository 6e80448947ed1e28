#pragma once

#include "WABEGroupEditionRules.h"

#include "WCKPerson.h"
#include "WTKIdentityImageViewDelegate.h"

#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>

class WTKCategoryPanel;

class WABEGroupMemberTable;
class WABKContactMultiAddress;
class WABKContactMultiPhone;
class WABKContactWeb;
class WCKOrganizationGroup;
class WTKIdentityImageView;
class WTKTRNavigationBar;

// The form in which one enterprise group is edited: identity, enterprise
// category and industry, business numbers, members with their roles, note.
// The card window loads a group into it, and on save has it write the form
// back (saveToGroup) and, once the address book group exists, the members
// and roles (didSaveToGroup). Nothing is stored here except the two
// template lists (categories and industries), files of their own.
//
// "Edited" is the card window's document-edited mark: every change of the
// form emits edited().
class WABEGroupEditionController : public QObject, public WTKIdentityImageViewDelegate
{
    Q_OBJECT

public:
    enum class Template { Category, Industry };

    // Template files live in folder (the application support folder when empty).
    explicit WABEGroupEditionController(const QString &folder = {}, QObject *parent = nullptr);
    ~WABEGroupEditionController() override;

    QWidget *editionView();
    QLineEdit *groupNameTextField() const { return m_name; }
    QTabWidget *tabView() const { return m_tabs; }
    // The tab-style bar in the header band that switches the tabs.
    WTKTRNavigationBar *navigBar() const;

    void loadFromGroup(WCKOrganizationGroup *group);
    void saveToGroup(WCKOrganizationGroup *group);
    void didSaveToGroup(WCKOrganizationGroup *group);

    // The header's lines; the window title follows the first.
    QString windowTitle() const;
    QString departmentLine() const;

    // --- Template lists -----------------------------------------------------------------
    QString templateFilePath(Template kind) const;
    QStringList templateTitles(Template kind) const;
    QComboBox *templatePopUp(Template kind) const;
    // The title shown by the pop-up; empty for "None".
    QString selectedTemplateTitle(Template kind) const;
    void selectTemplateTitle(Template kind, const QString &title);
    // The custom-entry sheet's OK: appended (no duplicate test), written,
    // selected. Empty text is refused.
    bool addCustomTemplate(Template kind, const QString &title);
    // The list sheet: a new row and a renamed row (refused when the title
    // is in the list already); closing the sheet writes the file.
    QString addTemplateRow(Template kind);
    bool renameTemplateRow(Template kind, int row, const QString &title);
    bool closeTemplateList(Template kind);
    // A choice in a template pop-up: a title, "Edit List..." (the list
    // sheet) or "Custom..." (a typed title).
    void templatePopUpActivated(Template kind, int index);
    QDialog *openTemplateList(Template kind);

    // Where typed texts come from (custom titles and roles): a text dialog
    // unless set (tests); none when cancelled.
    using TextPrompt = std::function<std::optional<QString>(const QString &title)>;
    void setTextPrompt(TextPrompt prompt) { m_prompt = std::move(prompt); }

    // --- Members --------------------------------------------------------------------------
    // Where all contacts come from (the contact store unless set; tests).
    void setContactSource(std::function<QList<WCKPersonPtr>()> source) { m_contactSource = std::move(source); }
    QList<WCKPersonPtr> availableContacts() const { return m_available; }
    QList<WCKPersonPtr> relatedContacts() const { return m_related; }
    // The contacts selected in the all-contacts table and in the members
    // table, in row order.
    QList<WCKPersonPtr> selectedObjects() const;
    QList<WCKPersonPtr> selectedRelatedContacts() const;
    void addContacts(const QList<WCKPersonPtr> &people);
    void removeContacts(const QList<WCKPersonPtr> &people);
    void searchInPanel(const QString &text);
    // The member's role ("" for none); setting marks edited when it changes.
    QString roleOfMember(const WCKPersonPtr &person) const;
    void setRoleOfMember(const WCKPersonPtr &person, const QString &label);
    // A typed role for a member, kept in the menu while the editor lives.
    bool setCustomRoleOfMember(const WCKPersonPtr &person, const QString &text);
    // The role labels of the menu after "None".
    QStringList roleMenuLabels() const;
    QTableWidget *allContactsTable() const;
    QTableWidget *membersTable() const;
    // Drags between the two tables: the dragged rows are remembered when a
    // drag starts from a table; a drop on the other table adds them to the
    // members (or gives them back to all contacts). False when refused.
    void memberDragStarted(QTableWidget *source);
    bool dropOnTable(QTableWidget *target, QObject *source);

    // --- Record categories ----------------------------------------------------------------
    WABEGroupEditionRules::CategoryChoice categoryChoice() const { return m_categories; }
    void chooseCategory(const QString &id);
    QComboBox *recordCategoryPopUp() const { return m_recordCategoryPopUp; }
    // The category sheet ("Assign categories..."): a box per category of
    // the group type and the set-primary button, which is enabled only while
    // a row other than "No Category" is selected.
    QDialog *openCategorySheet();
    QTableWidget *categoryTableView() const { return m_categoryTable; }
    QPushButton *primaryButton() const { return m_primaryButton; }
    void tickCategory(const QString &id, bool on);
    void setPrimaryCategoryActivated();
    // Closing the sheet marks the window edited and shows the primary.
    void closeCategoryPanelActivated();
    // The sheet's "Edit Categories...": the categories preferences.
    void editCategoriesActivated();

    // --- Logo -------------------------------------------------------------------------------
    WTKIdentityImageView *groupLogoImageView() const;
    // A dropped logo is taken only while the add button is usable.
    bool imageViewState() const override { return m_imageViewState; }
    void setImageViewState(bool state);
    bool pictureHasChanged() const { return m_pictureHasChanged; }
    // Add: a picture from the picture chooser; remove: none.
    Q_INVOKABLE void addPhotoActivated();
    Q_INVOKABLE void removePhotoActivated();
    // The end of the picture taker (1 accepted), and an adjusted picture.
    Q_INVOKABLE void pictureTakerDidEnd(int returnCode, const QImage &image) override;
    void setCroppedImage(const QImage &image) { pictureTakerDidEnd(1, image); }

    // --- Addresses, phones, web page of the organisation card ---------------------------------
    WABKContactMultiAddress *addressController() const { return m_addresses.get(); }
    WABKContactMultiPhone *phoneController() const { return m_phones.get(); }
    WABKContactWeb *webController() const { return m_web.get(); }

    // --- Note -------------------------------------------------------------------------------
    QTextEdit *noteTextView() const { return m_note; }
    // The time stamp menu: the date and time at the insertion point.
    void insertTimeStamp(bool longFormat);

    // Text fields by property (identity and business numbers).
    QLineEdit *fieldForProperty(const QString &property) const { return m_fields.value(property); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void edited();
    void titleChanged(const QString &title);

private:
    void buildView();
    void selectPrimaryInPopUp();
    void fillRecordCategoryPopUp();
    std::optional<QString> prompt(const QString &title) const;
    void reloadCategorySheet();
    QWidget *buildMainTab();
    QWidget *buildDetailsTab();
    QWidget *buildContactsTab();
    void fillTemplatePopUp(Template kind);
    void readTemplates(Template kind);
    bool writeTemplates(Template kind) const;
    QStringList &templates(Template kind);
    const QStringList &templates(Template kind) const;
    void updateHeader();
    void reloadTables();
    void markEdited();
    QList<WCKPersonPtr> allContacts() const;
    QString noCategoryId() const;

    QString m_folder;
    QPointer<QWidget> m_view;
    QPointer<QTabWidget> m_tabs;
    QPointer<WTKTRNavigationBar> m_navigBar;
    QPointer<QLabel> m_mainLine;
    QPointer<QLabel> m_subLine;
    QPointer<QLabel> m_membersLine;
    QPointer<QLineEdit> m_name;
    QPointer<QLineEdit> m_department;
    QHash<QString, QLineEdit *> m_fields;
    QPointer<QComboBox> m_categoryPopUp;
    QPointer<QComboBox> m_industryPopUp;
    QPointer<QComboBox> m_recordCategoryPopUp;
    QPointer<QLineEdit> m_search;
    QPointer<WABEGroupMemberTable> m_allTable;
    QPointer<WABEGroupMemberTable> m_membersTable;
    QPointer<WTKIdentityImageView> m_logo;
    QPointer<WTKCategoryPanel> m_categorySheet;
    QPointer<QTableWidget> m_categoryTable;
    QPointer<QPushButton> m_primaryButton;
    // The category id of each row of the sheet.
    QStringList m_sheetCategoryIds;
    std::unique_ptr<WABKContactMultiAddress> m_addresses;
    std::unique_ptr<WABKContactMultiPhone> m_phones;
    std::unique_ptr<WABKContactWeb> m_web;
    QList<WCKPersonPtr> m_dragged;
    bool m_imageViewState = true;
    bool m_pictureHasChanged = false;
    QPointer<QTextEdit> m_note;

    QStringList m_categoryTemplates;
    QStringList m_industryTemplates;
    QString m_lastCategory;
    QString m_lastIndustry;
    QList<WCKPersonPtr> m_related;
    QList<WCKPersonPtr> m_available;
    QHash<QString, QString> m_roles; // member uid -> role label
    QSet<QString> m_customRoles;
    QString m_previousSearch;
    WABEGroupEditionRules::CategoryChoice m_categories;
    WCKOrganizationGroup *m_group = nullptr;
    bool m_loading = false;
    std::function<QList<WCKPersonPtr>()> m_contactSource;
    TextPrompt m_prompt;
};

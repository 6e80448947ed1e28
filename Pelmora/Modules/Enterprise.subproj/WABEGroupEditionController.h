#pragma once

#include "WABEGroupEditionRules.h"

#include "WCKPerson.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>

class WCKOrganizationGroup;

// The form in which one enterprise group is edited: identity, enterprise
// category and industry, business numbers, members with their roles, note.
// The card window loads a group into it, and on save has it write the form
// back (saveToGroup) and, once the address book group exists, the members
// and roles (didSaveToGroup). Nothing is stored here except the two
// template lists (categories and industries), files of their own.
//
// "Edited" is the card window's document-edited mark: every change of the
// form emits edited().
class WABEGroupEditionController : public QObject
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

    // --- Members --------------------------------------------------------------------------
    // Where all contacts come from (the contact store unless set; tests).
    void setContactSource(std::function<QList<WCKPersonPtr>()> source) { m_contactSource = std::move(source); }
    QList<WCKPersonPtr> availableContacts() const { return m_available; }
    QList<WCKPersonPtr> relatedContacts() const { return m_related; }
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
    QTableWidget *allContactsTable() const { return m_allTable; }
    QTableWidget *membersTable() const { return m_membersTable; }

    // --- Record categories ----------------------------------------------------------------
    WABEGroupEditionRules::CategoryChoice categoryChoice() const { return m_categories; }
    void chooseCategory(const QString &id);

    // --- Note -------------------------------------------------------------------------------
    QTextEdit *noteTextView() const { return m_note; }
    // The time stamp menu: the date and time at the insertion point.
    void insertTimeStamp(bool longFormat);

    // Text fields by property (identity and business numbers).
    QLineEdit *fieldForProperty(const QString &property) const { return m_fields.value(property); }

Q_SIGNALS:
    void edited();
    void titleChanged(const QString &title);

private:
    void buildView();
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
    QPointer<QTableWidget> m_allTable;
    QPointer<QTableWidget> m_membersTable;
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
};

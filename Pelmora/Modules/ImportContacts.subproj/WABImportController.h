#pragma once

// The import review: for each imported contact that matches existing ones,
// the user decides per pair to keep the existing card, keep the imported one
// (the existing one goes), keep both, or update the existing card with the
// imported values. The contact list reaches it by the class name
// "WABImportController" and starts it with the imported contacts and their
// matches; OK carries the decisions out and hands the contacts to add to
// the contact list's "Last Import".

#include "WABImportModel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QDialog;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class WABImportDetailsView;

class WABImportController : public QObject
{
    Q_OBJECT

public:
    static WABImportController *sharedInstance();
    explicit WABImportController(WABImportModel *model = &WABImportModel::sharedInstance(), QObject *parent = nullptr);
    ~WABImportController() override;

    // Each imported contact with the existing contacts that match it (an
    // empty list for none); both lists have the same length. Contacts with
    // matches are reviewed, the others wait to be added on OK.
    Q_INVOKABLE void startReviewWithContacts(const QList<WCKPersonPtr> &imported,
                                             const QList<QList<WCKPersonPtr>> &matches);

    // Where OK hands the contacts to add (the contact list's Last Import
    // unless set; tests). Called once per OK, with the contacts to add.
    using ImportSink = std::function<void(const QList<WCKPersonPtr> &)>;
    void setImportSink(ImportSink sink);

    // Shows a pair on the four pages and selects its decision's page.
    void changeWebviewsWithItem(const WABImportDataPtr &data);
    // Records the decision the buttons show: into every pair of the imported
    // contact selected on the left when forAll, else into the selected pair.
    void setLabelForAllContacts(bool forAll);
    // Presses a decision button (as the user does) and records it.
    void decide(WABImportData::MergeStatus status);

    void importValidButtonActivated();
    void importCancelButtonActivated();

    const QList<WCKPersonPtr> &noReviewedArray() const { return m_noReviewed; }
    WABImportModel *model() const { return m_model; }
    WABImportDataPtr selectedPair() const;

    // The panel (built on first use) and its parts.
    QDialog *panel();
    QTableView *newCardsTable() const { return m_newTable; }
    QTableView *localCardsTable() const { return m_localTable; }
    QStandardItemModel *newCardsModel() const { return m_newModel; }
    QStandardItemModel *localCardsModel() const { return m_localModel; }
    QCheckBox *allContactsButton() const { return m_allContacts; }
    QAbstractButton *decisionButton(WABImportData::MergeStatus status) const;
    QStackedWidget *pages() const { return m_pages; }
    WABImportDetailsView *detailsView(int which) const;
    enum DetailsViewKind { KeepOldView, KeepNewView, KeepBothFirstView, KeepBothSecondView, UpdateView };

    // The name a list shows for a contact: the organisation for a company,
    // else the full name, and the full name for a company without
    // organisation name.
    static QString displayName(const WCKPersonPtr &person);
    static QString decisionTitle(WABImportData::MergeStatus status);

private:
    void buildPanel();
    void reloadNewCards();
    void reloadLocalCards(bool selectFirst);
    void selectionChanged();
    WCKPersonPtr selectedNewPerson() const;
    void finish();

    WABImportModel *m_model;
    QList<WCKPersonPtr> m_noReviewed;
    ImportSink m_sink;
    QPointer<QDialog> m_panel;
    QTableView *m_newTable = nullptr;
    QTableView *m_localTable = nullptr;
    QStandardItemModel *m_newModel = nullptr;
    QStandardItemModel *m_localModel = nullptr;
    QCheckBox *m_allContacts = nullptr;
    QList<QAbstractButton *> m_decisionButtons;
    QStackedWidget *m_pages = nullptr;
    QSplitter *m_bothSplitter = nullptr;
    QList<WABImportDetailsView *> m_views;
    bool m_reloading = false;
};

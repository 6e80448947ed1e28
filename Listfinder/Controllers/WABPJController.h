#pragma once

// The directory lookup source of the contacts module ("Yellow/White
// Pages"): the search form, the display of one past search's results, the
// runs of the two engines and their reports, and the interface settings.

#include "PJHistoryManagedObject.h"
#include "WABPJEngine.h"
#include "WABPJEngineDelegate.h"

#include "Pelmora/Controllers/WABContactSource.h"

#include <QHash>
#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;
class WABPJGroupController;
class WABPJHistoryModel;
class WABPJResultArea;
class WABPJSearchView;

class WABPJController : public QObject, public WABContactSource, public WABPJEngineDelegate
{
    Q_OBJECT

public:
    static WABPJController *sharedInstance();
    // A controller on the given history store (the shared one when null).
    explicit WABPJController(WABPJHistoryModel *store = nullptr, QObject *parent = nullptr);
    ~WABPJController() override;

    // WABContactSource
    WFKNodePtr pluginNode() const override { return m_pluginNode; }
    QWidget *displayView() override;
    QWidget *groupView() override;
    QString searchTextFieldPlaceHolderString() const override;
    // The source's status text and image (the image: none).
    QString statusContactString() const;
    QImage statusContactImage() const { return {}; }
    bool isSearchable() const override;
    std::optional<QString> lastResearch() const override { return QString(); }
    QObject *groupController() const override;
    // The card view of the details pane, which the main window hands plain
    // mouse moves to; none before the result area is built.
    Q_INVOKABLE QObject *trackingDetailsView() const;

    WABPJHistoryModel *historyModel() const { return m_store; }
    WABPJGroupController *historyList() const { return m_groupController.get(); }
    WABPJSearchView *searchView();
    WABPJResultArea *resultArea();
    QStackedWidget *pjTabView() const { return m_tabView; }
    WABWPController *whiteSearchController() const { return m_white.get(); }
    WABYPController *yellowSearchController() const { return m_yellow.get(); }
    qint64 maxNbrOfResults() const { return m_maxNbrOfResults; }
    QProgressBar *progressIndicatorFor(const QString &uniqueId) const { return m_piDictionary.value(uniqueId); }
    QString country() const { return m_country; }
    QString stateCode() const { return m_stateCode; }
    qint64 selectedTypeOfSearch() const { return m_selectedTypeOfSearch; }
    bool canSearch() const;
    // Called instead of the system beep (tests count them).
    void setBeeper(std::function<void()> beeper) { m_beep = std::move(beeper); }
    // The directory service and its trust settings for both engines.
    void setServiceAddress(const QUrl &address);
    void setFetchOptions(const WABPJFetchOptions &options);

    // The covered countries, when known (null: every country is listed).
    void setCoveredCountries(const std::optional<QStringList> &codes);
    // Fetches "availableCountries.plist" of the service without blocking
    // and refreshes the country list when it arrives.
    void fetchCoveredCountries();

    // The entry the display area shows; null for the search form.
    PJHistoryManagedObject *shownEntry() const { return m_shownEntry; }
    QList<WCKPersonPtr> displayedContacts() const;
    QList<WCKPersonPtr> selectedObjects() const;
    // The results of the last drag (asked by drop targets that found the
    // "WABPJUIDPerson" type).
    Q_INVOKABLE QList<WCKPersonPtr> draggedContacts() const;

    // Drops on the source's node, asked by the sources outline: a copy of
    // exactly one contact dragged out of a contact list (the address book,
    // a shared address book or a device) is taken on the node itself;
    // taking it only selects the node.
    Q_INVOKABLE bool outlineViewValidateDrop(QMimeData *data, const WFKNodePtr &node, int childIndex) const;
    Q_INVOKABLE bool outlineViewAcceptDrop(QMimeData *data, const WFKNodePtr &node, int childIndex);

public Q_SLOTS:
    void applicationIsStarting();
    void applicationIsTerminating();
    void typeOfSearchPopUp(int index);
    void countryPopUp(int index);
    void statePopUp(int index);
    void clearButtonActivated();
    void find();
    void findFromExistingHistory();
    void updateDisplayViewWithItem(PJHistoryManagedObject *entry);
    void searchActivated(const QString &text);
    // What the contacts module's search field sends while the source is shown.
    void searchActivated(QObject *sender);
    // Commands of the main menu while the source is shown.
    bool validateMenuItem(const QByteArray &action);
    // The main menu asks here: the group commands follow the history list's
    // rules, the commands on results the result list's.
    Q_INVOKABLE bool validateMenuItem(QAction *item);
    // Appearance settings sent by the contacts module.
    void setRowSizeForTableView(const QString &sizeIndex);
    void setColorForTableView(const QColor &color);
    void setColorForDetailView(const QColor &color);
    void updateDetailsViewWidth();
    // Commands on the results, as the contacts module sends them from the
    // File menu (File > Export > Selected Contact(s), All Contact(s)); the
    // sender is not used.
    void export_(QObject *sender = nullptr);
    void exportAll(QObject *sender = nullptr);
    void copyContact();
    void addContact();
    // File > Print...: the chosen results (all shown when none is chosen)
    // in the contact print window; the sender is not used.
    void print(QObject *sender = nullptr);
    void openInSeparateWindow();

public:
    // WABPJEngineDelegate (delivered on the main thread, in order).
    void updateSearchingForObjectProcessed(PJHistoryManagedObject *entry, qint64 count) override;
    void updateSearchingForObjectTotal(PJHistoryManagedObject *entry, qint64 total) override;
    void stopSearchingForObject(PJHistoryManagedObject *entry) override;

    // The node's "Number": the searches, less the two fixed entries.
    void updateNodeNumber();
    void removeProgressIndicator(const QString &uniqueId);
    // The progress bar of an entry's run, made when missing.
    QProgressBar *makeProgressIndicator(const QString &uniqueId);

private:
    void buildDisplayView();
    void fillCountries();
    void startRun(PJHistoryManagedObject *entry);
    void setSearching(bool searching);

    WABPJHistoryModel *m_store = nullptr;
    std::unique_ptr<WABWPController> m_white;
    std::unique_ptr<WABYPController> m_yellow;
    std::unique_ptr<WABPJGroupController> m_groupController;
    WFKNodePtr m_pluginNode;
    bool m_debug = false;
    qint64 m_maxNbrOfResults = 200;
    qint64 m_selectedTypeOfSearch = -1;
    QString m_country;
    QString m_stateCode;
    std::optional<QStringList> m_covered;
    QHash<QString, QPointer<QProgressBar>> m_piDictionary;
    QPointer<QStackedWidget> m_tabView;
    QPointer<QWidget> m_searchTab;
    QPointer<WABPJSearchView> m_searchView;
    WABPJResultArea *m_resultArea = nullptr;
    QPointer<PJHistoryManagedObject> m_shownEntry;
    std::function<void()> m_beep;
};

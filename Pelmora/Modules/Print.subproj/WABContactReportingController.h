#pragma once

#include "WABKContactPrintProtocols.h"
#include "WABKPrintGeometry.h"

#include <QDateTime>
#include <QObject>

#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class WABCardsComPrintController;
class WABKCardsCanvasController;
class WBRKEvent;
class WBRKTodo;
class WCLKCardsEventPrintController;
class WCLKCardsTaskPrintController;
class WCMKCoreRecord;
class WEKPage;

// What the contact card window hands the activity report.
class WABContactReportOwner
{
public:
    virtual ~WABContactReportOwner() = default;
    virtual WCKPersonPtr displayedContact() const = 0;
    virtual QList<WBRKTodo *> tasksArray() const = 0;
    virtual QList<WBRKEvent *> eventsArray() const = 0;
    virtual QList<WCMKCoreRecord *> comsArray() const = 0;
};

// The activity report of one contact: the contact's card, then cards of the
// contact's tasks, events and communications, printed as one document. The
// panel shows the settings of the four card layouts, a check box for each of
// the last three sections, and its own paper, orientation and margins; it
// has no preview and no templates. The layouts keep their settings for the
// life of the report.
class WABContactReportingController : public QObject, public WABKContactPrintOwnerProtocol
{
    Q_OBJECT
public:
    explicit WABContactReportingController(QObject *parent = nullptr);
    ~WABContactReportingController() override;

    // Makes the four layouts on the first start (a later start keeps them
    // and their settings), titles the panel and shows it as a sheet on
    // window.
    void startReportingForWindow(QWidget *window, WABContactReportOwner *owner);

    QDialog *reportPanel() const;
    QString reportTitle() const;
    WABKCardsCanvasController *contactController() const { return m_contactCards.get(); }
    WCLKCardsTaskPrintController *tasksController() const { return m_taskCards.get(); }
    WCLKCardsEventPrintController *eventsController() const { return m_eventCards.get(); }
    WABCardsComPrintController *comsController() const { return m_comCards.get(); }
    QCheckBox *tasksButton() const;
    QCheckBox *eventsButton() const;
    QCheckBox *comsButton() const;
    // The period pop-ups of the three sections: a section prints only its
    // records dated within the period chosen (WABRecordPrintGeometry::
    // ReportPeriod, by position); tasks by completion, else due, else start
    // date, events by start, communications by date.
    QComboBox *tasksPeriodButton() const;
    QComboBox *eventsPeriodButton() const;
    QComboBox *comsPeriodButton() const;
    // The moment periods end at; the current time unless set (tests).
    void setNow(const QDateTime &now) { m_now = now; }

    // Paper, orientation and margins, as in the print windows: a paper
    // shows its margins in points; margins that leave no page are refused
    // and the edited field shows the margin it had.
    const WABKPrintGeometry::PrintInfo &printInfo() const { return m_info; }
    QStringList paperTitles() const;
    bool selectPaper(const QString &title);
    void setOrientation(QPageLayout::Orientation orientation);
    bool editMargin(Qt::Edge side, const QString &text);
    void setMarginUnit(Qt::Edge side, WABKPrintGeometry::MarginUnit unit);
    QString marginText(Qt::Edge side) const;

    // The pages of the report for the current settings, section after
    // section (contact, tasks, events, communications; a section with no
    // page is left out), and the number of pages of each section printed.
    struct Pages
    {
        std::vector<std::shared_ptr<const WEKPage>> owned;
        QList<const WEKPage *> pages;
        QList<int> sectionPageCounts;
    };
    Pages buildPages() const;
    // Every page on a sheet of its own, in order. False when nothing could
    // be printed.
    bool printReport(QPrinter &printer);

    // The owner interface of the layouts.
    void reloadPreview() override {}
    WABKPDFView *pdfView() const override { return nullptr; }
    QList<WCKPersonPtr> contactsArray() const override;
    void updateMarginsTextFieldFromLabelSettings() override {}
    QObject *categoryController() const override;
    // The owner's tasks, latest completion first.
    QList<WBRKTodo *> tasksArray() const;

public Q_SLOTS:
    // Runs the print dialog on the panel, then prints; the panel stays up.
    void printActivated();
    void closeActivated();

private:
    void buildPanel();
    void applySections();
    void showMargin(int index);
    double pointsOfField(int index) const;

    bool inPeriod(int section, const QDateTime &date) const;

    WABContactReportOwner *m_owner = nullptr;
    QDateTime m_now;
    std::unique_ptr<WABKCardsCanvasController> m_contactCards;
    std::unique_ptr<WCLKCardsTaskPrintController> m_taskCards;
    std::unique_ptr<WCLKCardsEventPrintController> m_eventCards;
    std::unique_ptr<WABCardsComPrintController> m_comCards;
    WABKPrintGeometry::PrintInfo m_info;
    QList<WABKPrintGeometry::CustomPaper> m_customPapers;
    std::array<WABKPrintGeometry::MarginUnit, 4> m_units{};

    std::unique_ptr<QDialog> m_panel;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QComboBox *m_paper = nullptr;
    QButtonGroup *m_orientation = nullptr;
    std::array<QLineEdit *, 4> m_marginFields{};
    std::array<QComboBox *, 4> m_unitPopups{};
    struct Section
    {
        QCheckBox *button = nullptr;
        QComboBox *period = nullptr;
        QWidget *box = nullptr;
    };
    std::array<Section, 3> m_sections{}; // tasks, events, communications
};

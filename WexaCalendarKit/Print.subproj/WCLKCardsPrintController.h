#pragma once

#include "WEKPrintCanvas.h"

#include <QDate>
#include <QFont>
#include <QObject>
#include <QVariantMap>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class WBRKAttendee;
class WBRKCalendarElement;
class WCLKCategoryController;

// The card style: each record of a print job becomes a card, a summary line
// marked with its category colour and one labelled row per ticked property,
// optionally after a document title, date headings and separator rules. The
// settings view holds the check list of properties, the font size, the
// title and the page options. Events and tasks differ in their properties,
// their order and their rows: WCLKCardsEventPrintController and
// WCLKCardsTaskPrintController say how.
class WCLKCardsPrintController : public QObject
{
    Q_OBJECT

public:
    ~WCLKCardsPrintController() override;

    QWidget *settingsView() const;
    QListWidget *attributesList() const;
    QComboBox *fontPopupButton() const;
    QCheckBox *displayPageNumberButton() const;
    QCheckBox *displayOnePerPageButton() const;
    QCheckBox *displayLineButton() const;
    QCheckBox *displayTitleButton() const;
    QCheckBox *displayGroupButton() const;
    QLineEdit *titleTextField() const;

    // The printable property keys in check-list order, and the ticked ones.
    QStringList allProperties() const;
    QStringList properties() const;
    bool isTicked(const QString &key) const;
    void setTicked(const QString &key, bool ticked);
    void selectAll();
    void clear();
    // 1 for "Large", else 0.
    int indexFont() const;
    bool displayPageNumber() const;

    struct Fonts
    {
        QFont title, summary, date, normal;
    };
    // Helvetica-Bold 16/18, Helvetica-Bold 11/14, Helvetica 11/14 and 10/12.
    static Fonts fontsFor(int indexFont);

    void setCategoryController(const WCLKCategoryController *categories);
    const WCLKCategoryController *categoryController() const;

    // Template attributes: "has…" per property, "fontSize", "display…" per
    // check box and "documentTitle". A missing value counts as off, 0 or empty.
    void saveSettings(QVariantMap &object) const;
    void reloadWidgets(const QVariantMap &object);

    virtual int recordCount() const = 0;
    // The bodies of every card, in print order, for a width W.
    QList<WEKPrintCanvasBodyPtr> canvasBodies(qreal width) const;
    // The pages of the cards in the rectangle: one chain of pages, or with
    // one card per page one chain per card joined together. Null with one
    // card per page and no record.
    std::unique_ptr<WEKPrintCanvas> createCardsCanvasView(const QRectF &rect) const;

Q_SIGNALS:
    void settingsChanged();

protected:
    // The key of the pretty printed dates, a property of no record.
    static QString scheduleKey() { return QStringLiteral("Schedule"); }
    // A day as the shared formatters write it without time, in the short or
    // the long date style; empty for no day.
    static QString dayText(const QDate &day, bool longStyle = false);

    struct Property
    {
        QString key;
        QString label;
        QString attribute; // "has…"
    };
    struct Kind
    {
        QString viewName;
        QList<Property> properties;
        QStringList ticked;
        QString groupButtonTitle;
        const char *fontTitlesTable = "WCLKStrings"; // translation table of "Regular" and "Large"
        QString untitled;                     // the summary line without "summary" ticked
        QStringList offAttributes;            // template flags no property offers: saved off, never read
        bool boldHeadings = false;            // "categories" and "Contacts" in bold
        bool savesGroup = true;               // "displayDateGroup" kept in templates
        bool onePerPageDisablesLine = true;
        bool allBodiesUncut = true;           // else only the frame of a card (spacers, rules, title,
                                          // date heading, summary, date and private rows) is kept whole
    };
    WCLKCardsPrintController(const Kind &kind, QObject *parent);

    // Record indexes in print order; with one card per page the owner's order.
    virtual QList<int> printOrder(bool grouping) const = 0;
    // The day a record is grouped under (invalid: no heading).
    virtual QDate groupDate(int record) const = 0;
    virtual const WBRKCalendarElement *element(int record) const = 0;
    // The summary line of a card (a plain line with the category badge unless said).
    virtual WEKPrintCanvasLinePtr summaryLine(int record, const QString &text, const QFont &font,
                                              const QColor &categoryColor) const;
    // The rows after the summary line.
    virtual void appendRows(int record, qreal width, const Fonts &fonts, QList<WEKPrintCanvasBodyPtr> &bodies) const = 0;

    // Pieces a card is made of.
    WEKPrintCanvasBodyPtr spacer(qreal width) const;
    WEKPrintCanvasBodyPtr separator(qreal width) const;
    WEKPrintCanvasBodyPtr fullWidthBody(const WEKPrintCanvasLinePtr &line, qreal width, bool uncut = true) const;
    // Label, gap and value columns of 60, 8 and the rest (40, 8 for the note).
    WEKPrintCanvasBodyPtr propertyRow(const QString &label, const WEKPrintCanvasLinePtr &value, qreal width,
                                      const Fonts &fonts, bool uncut = true, qreal labelWidth = 60) const;
    // A propertyRow whose value is a text; a text that comes back in the
    // printout is laid out once.
    WEKPrintCanvasBodyPtr textRow(const QString &label, const QString &value, qreal width, const Fonts &fonts,
                                  bool uncut = true, qreal labelWidth = 60) const;
    // A "checkBoxOn"/"checkBoxOff" row.
    WEKPrintCanvasBodyPtr checkRow(const QString &label, bool on, qreal width, const Fonts &fonts) const;
    WEKPrintCanvasBodyPtr heading(const QString &text, const QFont &font, qreal width) const;
    // The category block: the primary category first.
    WEKPrintCanvasBodyPtr categoryBlock(const WBRKCalendarElement &element, qreal width, const Fonts &fonts) const;
    WEKPrintCanvasBodyPtr categoryBlock(const QStringList &categoryIds, const QString &primaryId, qreal width,
                                        const Fonts &fonts) const;
    // One row per attendee: chair, required, optional, not required, no
    // role; the latest changed first within a role.
    QList<WEKPrintCanvasBodyPtr> attendeeRows(const WBRKCalendarElement &element, qreal width, const Fonts &fonts) const;
    // The record's primary category colour (invalid: none).
    QColor categoryColor(const WBRKCalendarElement &element) const;
    QColor categoryColor(const QString &primaryId) const;
    // The headline of a card and its badge colour. By default the element's
    // summary (or the kind's untitled text) and primary category; records
    // that are not calendar elements answer their own.
    virtual QString cardHeadline(int record) const;
    virtual QColor cardCategoryColor(int record) const;
    bool keepsWhole(WEKPrintCanvasBodyPtr body, bool uncut) const;
    // The ticked categories, attendees and note blocks that end a card.
    void appendBlocks(const WBRKCalendarElement &element, qreal width, const Fonts &fonts,
                      QList<WEKPrintCanvasBodyPtr> &bodies) const;

private:
    QList<WEKPrintCanvasBodyPtr> cardBodies(int record, qreal width, int index, const QDate &previous) const;
    // A label, gap and value row of those column sizes.
    WEKPrintCanvasBodyPtr threeColumnRow(const WEKPrintCanvasLinePtr &label, const WEKPrintCanvasLinePtr &gap,
                                         const WEKPrintCanvasLinePtr &value, const QList<qreal> &sizes, qreal width,
                                         bool uncut) const;

    struct Private;
    std::unique_ptr<Private> d;
};

// The text of an attendee's row: "%@ (%@) - %@", "%@ - %@" or "No Name - %@".
QString WCLKAttendeeCardText(const QString &name, const QString &address, const QString &status);

#pragma once

// The pages of the four contact print styles, built from the contacts and a
// style's settings, and their rendering into PDF data or onto a printer.

#include "EnvelopView.h"
#include "WABKCardPage.h"
#include "WABKPrintGeometry.h"
#include "WCKPerson.h"
#include "WFKColorAdditions.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class WEKInvoicePrintBezierView;
class WEKPrintGridCanvas;

namespace WABKContactPrintPages {

// A template filled for one contact: the contact's keys, then the "me"
// card's (empty without one), then the date and time keys, or the "me"
// pass first when meFirst.
QString mergeContact(const QString &templ, const WCKPerson *contact, const WCKPerson *me, QObject *categoryController,
                     bool meFirst = false);

// The font as the printed pages lay it out: a point of its size is a unit of
// the page (pages are drawn at 72 units an inch), whichever device measures
// it; a font sized in points alone is taken at the screen's resolution.
QFont printedFont(const QFont &font);

// --- cards ---------------------------------------------------------------------
// The two ticks of the card fields that are not address-book properties.
inline const QString kCardPhotoKey = QStringLiteral("Photo");
inline const QString kCardGroupsKey = QStringLiteral("groups");

struct CardSettings
{
    // The ticked fields: address-book properties, kCardPhotoKey, kCardGroupsKey.
    QStringList properties;
    bool largeFont = false;
    bool twoColumns = false;
    bool displayLine = false;
};
// Organization, phone and job title.
QStringList defaultCardProperties();
// The lines of one contact's card: the header (picture column, name block),
// single rows, sections, the note.
QList<WABKCardPage::Line> cardLines(const WCKPerson &person, const CardSettings &settings, QObject *categoryController);
// Every contact from a new page; long cards continue on further pages.
std::vector<std::unique_ptr<WABKCardPage>> cardPages(const QList<WCKPersonPtr> &contacts, const CardSettings &settings,
                                                     const QSizeF &printable, QObject *categoryController);

// --- lists ---------------------------------------------------------------------
struct ListCatalogueEntry
{
    QString key;      // what a template stores
    QString title;    // the header
    QString property; // the address-book property read
    QString label;    // an entry of that label, or empty
};
const QList<ListCatalogueEntry> &listCatalogue();
QStringList listCatalogueKeys();
// The text of one list cell.
QString listCellText(const WCKPerson &person, const QString &key, QObject *categoryController);

struct ListSettings
{
    WABKPrintGeometry::ListColumns columns = WABKPrintGeometry::defaultListColumns();
    bool largeFont = false;
    bool drawsHorizontalSeparator = true;
    bool drawsVerticalSeparator = true;
    bool drawsDate = true;
    bool drawsPageNumber = true;
    bool drawsTitle = false;
    bool drawsAlternate = true;
    QString titleText;
    QColor headerFontColor = Qt::black, fontColor = Qt::black, frameColor = Qt::black;
    QColor headerColor = QColor::fromRgbF(0.9, 0.9, 0.9), verticalSeparatorColor = Qt::black,
           horizontalSeparatorColor = Qt::black, alternateColor = WFKColorAdditions::alternateRowBlueColor();
};
// The first table page (it owns the pages after it), laid out.
std::unique_ptr<WEKInvoicePrintBezierView> listPages(const QList<WCKPersonPtr> &contacts, const ListSettings &settings,
                                                      const QSizeF &printable, QObject *categoryController);

// --- labels ----------------------------------------------------------------------
struct LabelSettings
{
    WABKPrintGeometry::LabelLayout layout;
    QString text = QStringLiteral("${contact.fullname}\n${contact.address.formattedaddress.primary}");
    QFont font = QFont(QStringLiteral("Helvetica"), 13);
    QColor color = Qt::black;
    qint64 alignment = 0;
    QImage image;
    bool onePersonPerPage = false;
};
QStringList labelTexts(const QList<WCKPersonPtr> &contacts, const LabelSettings &settings, const WCKPerson *me,
                       QObject *categoryController);
std::unique_ptr<WEKPrintGridCanvas> labelPages(const QList<WCKPersonPtr> &contacts, const LabelSettings &settings,
                                               const WCKPerson *me, QObject *categoryController, bool borders);
// The sheet's paper and margins, for printing and previewing labels.
QPageLayout labelPageLayout(const WABKPrintGeometry::LabelLayout &layout);

// --- envelopes -------------------------------------------------------------------
// The system font at 13 points.
QFont defaultEnvelopeFont();
struct EnvelopeSettings
{
    QVariantMap size; // an entry of "WABKEnvelopeSizes"
    int units = 1;    // of the block rectangles
    WABKPrintGeometry::EnvelopeBlocks blocks;
    bool showSender = true;
    QString senderText = QStringLiteral("${me.fullname}\n${me.address.formattedaddress.primary}");
    QString recipientText = QStringLiteral("${contact.fullname}\n${contact.address.formattedaddress.primary}");
    // Both blocks start in the system font at 13 points.
    QFont senderFont = defaultEnvelopeFont();
    QFont recipientFont = defaultEnvelopeFont();
    QColor senderColor = Qt::black, recipientColor = Qt::black;
    QImage image;
    int rotateCount = 0;
    EnvelopView::PaperPosition paperPosition = EnvelopView::PaperPosition::Middle;
};
// The size entries of this library's "WABKEnvelopeSizes" (group -> entries).
QVariantMap envelopeSizes();
// "ISO C6" of "International Envelopes"; empty when the resource is missing.
QVariantMap defaultEnvelopeSize();
EnvelopeSettings defaultEnvelopeSettings();
std::unique_ptr<WABKEnveloppe> envelope(const WCKPerson *contact, const EnvelopeSettings &settings, const WCKPerson *me,
                                        QObject *categoryController, bool cadres);
// One sheet per contact, the envelope at the settings' paper position.
std::vector<std::unique_ptr<EnvelopView>> envelopePages(const QList<WCKPersonPtr> &contacts,
                                                        const EnvelopeSettings &settings, const QSizeF &paper,
                                                        const WCKPerson *me, QObject *categoryController, bool cadres);

// --- output ----------------------------------------------------------------------
// The pages as PDF data on the layout's paper, inside its margins; empty
// when nothing could be drawn.
QByteArray pdfData(const QList<const WEKPage *> &pages, const QPageLayout &layout, const QString &title = {});
bool printPages(QPagedPaintDevice &device, const QList<const WEKPage *> &pages);

} // namespace WABKContactPrintPages

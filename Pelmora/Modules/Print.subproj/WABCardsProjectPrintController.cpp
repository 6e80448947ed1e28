#include "WABCardsProjectPrintController.h"

#include "WABProjectLabels.h"
#include "WABPrintText.h"
#include "WFKCalendar.h"
#include "WEKPrintCanvasBody.h"
#include "WEKPrintCanvasColumn.h"
#include "WEKPrintCanvasTextLine.h"

#include <QCoreApplication>

#include <numeric>

namespace {

const QColor kGray = QColor::fromRgbF(0.5, 0.5, 0.5);

} // namespace

WABCardsProjectPrintController::WABCardsProjectPrintController(QObject *parent)
    : WCLKCardsPrintController(
          [] {
              Kind kind;
              kind.viewName = QStringLiteral("WABProjectCardPrint");
              kind.fontTitlesTable = "PrintProjectStrings";
              const auto p = [](const char *key, const char *attribute) {
                  const QString k = QString::fromLatin1(key);
                  return Property{k, WABHumanReadableProjectProperty(k), QString::fromLatin1(attribute)};
              };
              kind.properties = {
                  p("summary", "hasTitle"),
                  p("dtstart", "hasStartDate"),
                  p("dtend", "hasEndDate"),
                  p("location", "hasLocation"),
                  p("url", "hasUrl"),
                  p("status", "hasStatus"),
                  p("priority", "hasPriority"),
                  p("completedDate", "hasCompletedDate"),
                  p("percentComplete", "hasPercent"),
                  p("process", "hasProcess"),
                  p("category", "hasCategories"),
                  p("steps", "hasSteps"),
                  p("stepsresources", "hasStepsResources"),
                  p("projectresources", "hasProjectResources"),
                  p("customfields", "hasCustomField"),
                  p("note", "hasNote"),
              };
              kind.ticked = {QStringLiteral("summary"), QStringLiteral("dtstart")};
              // The template keeps an objective flag that no row offers.
              kind.offAttributes = {QStringLiteral("hasObjective")};
              kind.untitled = printProjectString("No Title");
              kind.groupButtonTitle = printProjectString("Group projects by date");
              // Resource rows and custom fields may break across pages; every
              // other piece says for itself that it stays whole.
              kind.allBodiesUncut = false;
              return kind;
          }(),
          parent)
{
}

void WABCardsProjectPrintController::setProjects(const QList<WABProjectCardRecord> &projects)
{
    m_projects = projects;
}

int WABCardsProjectPrintController::recordCount() const
{
    return int(m_projects.size());
}

QFont WABCardsProjectPrintController::stepSummaryFont(int indexFont)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(indexFont == 1 ? 12 : 10);
    font.setItalic(true);
    return font;
}

QList<int> WABCardsProjectPrintController::printOrder(bool) const
{
    QList<int> order(m_projects.size());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

QDate WABCardsProjectPrintController::groupDate(int record) const
{
    // A project without an end date gets no date heading; the others are
    // grouped by the day of their end where the user is.
    const QDateTime end = m_projects.value(record).end;
    return end.isValid() ? end.toTimeZone(WFKCalendar::defaultTimeZone()).date() : QDate();
}

const WBRKCalendarElement *WABCardsProjectPrintController::element(int) const
{
    return nullptr;
}

qreal WABCardsProjectPrintController::blankLineHeight(const Fonts &fonts)
{
    // The blank column's line of a labelled row: " " in the normal font.
    auto blank = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral(" "), fonts.normal, Qt::black);
    blank->setWidth(8);
    blank->processCalculations();
    return blank->height();
}

QSet<QString> WABCardsProjectPrintController::tickedKeys() const
{
    const QStringList keys = properties();
    return QSet<QString>(keys.begin(), keys.end());
}

QString WABCardsProjectPrintController::cardHeadline(int record) const
{
    return WABProjectCardContentForRecord(m_projects[record], tickedKeys()).headline;
}

QColor WABCardsProjectPrintController::cardCategoryColor(int record) const
{
    return categoryColor(m_projects[record].primaryCategoryId);
}

void WABCardsProjectPrintController::appendRows(int record, qreal width, const Fonts &fonts,
                                                QList<WEKPrintCanvasBodyPtr> &bodies) const
{
    using Kind = WABProjectCardItem::Kind;
    const WABProjectCardContent card = WABProjectCardContentForRecord(m_projects[record], tickedKeys());
    const QString noteTitle = WABHumanReadableProjectProperty(QStringLiteral("note"));
    const QFont stepFont = stepSummaryFont(indexFont());
    // From the custom fields on, the card's spacer is an empty body as high
    // as the blank line of the card's labelled rows as they were laid out:
    // none laid out yet on this card, and it has no height.
    WEKPrintCanvasBodyPtr space = spacer(width);
    bool rowLaidOut = false;
    for (const WABProjectCardItem &item : card.items) {
        rowLaidOut = rowLaidOut || item.kind == Kind::Row || item.kind == Kind::StepRow;
        switch (item.kind) {
        case Kind::Row:
            bodies << textRow(item.label, item.text, width, fonts, !item.cuttable);
            break;
        case Kind::Heading:
            if (item.cuttable) {
                // The custom fields' heading: the empty body instead of the spacer.
                space = WEKPrintCanvasBody::canvasEmptyBodyWithWidth(width, rowLaidOut ? blankLineHeight(fonts) : 0);
                space->setCanBeCut(false);
                space->processCalculations();
            }
            bodies << space
                   << fullWidthBody(WEKPrintCanvasTextLine::textLineWithString(item.label, fonts.normal, Qt::black),
                                    width, !item.cuttable);
            break;
        case Kind::StepHeader:
            bodies << fullWidthBody(WEKPrintCanvasTextLine::textLineWithString(item.text, stepFont, Qt::black), width);
            break;
        case Kind::StepRow:
            if (item.label == noteTitle && !item.cuttable)
                bodies << space;
            bodies << propertyRow(item.label,
                                  WEKPrintCanvasTextLine::textLineWithString(item.text, fonts.normal, Qt::black),
                                  width, fonts, !item.cuttable, 85);
            break;
        case Kind::CategoryBlock: {
            auto block = categoryBlock(item.text.split(QLatin1Char(','), Qt::SkipEmptyParts), item.label, width, fonts);
            block->setCanBeCut(false);
            bodies << block;
            break;
        }
        case Kind::CustomField: {
            auto label = WEKPrintCanvasTextLine::textLineWithString(item.label, fonts.normal, kGray, QColor(), 1);
            auto gap = WEKPrintCanvasTextLine::textLineWithString(QString(), fonts.normal, kGray);
            auto value = WEKPrintCanvasTextLine::textLineWithString(item.text, fonts.normal, Qt::black);
            auto body = WEKPrintCanvasBody::canvasBodyWithColumns(
                {WEKPrintCanvasColumn::canvasColumnWithRows({label}), WEKPrintCanvasColumn::canvasColumnWithRows({gap}),
                 WEKPrintCanvasColumn::canvasColumnWithRows({value})},
                QList<qreal>{60, 8, width - 70}, false, width);
            body->setCanBeCut(true);
            body->processCalculations();
            bodies << body;
            break;
        }
        case Kind::Comment:
            bodies << space
                   << propertyRow(item.label,
                                  WEKPrintCanvasTextLine::textLineWithString(item.text, fonts.normal, Qt::black),
                                  width, fonts, true, 40);
            break;
        }
    }
}

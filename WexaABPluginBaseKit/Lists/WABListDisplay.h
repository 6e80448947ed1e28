#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringList>

#include <optional>

class WBRKCalendarElement;
class WBRKEvent;

// What one cell of a task or event list shows. An empty image name means no
// image; a main title left empty shows nothing.
struct WABListCellLook
{
    bool lined = false;          // struck through
    bool showActionCell = false; // the small button at the right of the title
    QString imageName;
    QString mainTitle;
    QString secondPart;
    bool operator==(const WABListCellLook &) const = default;
};

// A date column's cell at its width, as every list of dated records writes
// it: below 105 points the relative short date alone ("Today", "Tomorrow",
// "Yesterday" or the short date); from 105 the time by the shared short time
// formatter as the second part (none when `withTime` is off), beside the
// relative short date, or the relative long date from 170 points. The date
// is read on the local clock; no date writes nothing.
WABListCellLook dateCellLook(const QDateTime &date, int columnWidth, const QDateTime &now, bool withTime = true);

// The display switches the cell rules read from the user's preferences.
struct WABListDisplaySettings
{
    bool strikeCompletedTasks = false;  // "TaskStripped"
    bool strikeCancelledTasks = false;  // "3.2_TaskCancelledStripped"
    bool lightenCompletedTasks = false; // "TaskLightened"
    bool lightenCancelledTasks = false; // "3.2_TaskCancelledLightened"
    bool warnFromStartDate = false;     // "WarningDateRef" not 0
    bool strikePastEvents = false;      // "EventStripped"
    bool strikeCancelledEvents = false; // "3.8_EventCancelledStriked"

    static WABListDisplaySettings fromUserDefaults();
};

// Font size and row height of a list for the appearance setting: "0" small
// (the lists' system size, 11 on rows of 18), "1" medium, any other text
// large. No setting at all is the first item the preferences show for it:
// small, like the column titles and the other lists of the window.
struct WABListRowSize
{
    int pointSize = 11;
    int rowHeight = 18;
    static WABListRowSize forSetting(const QString &setting);
};

// The rules the task and event lists share; each kind supplies its cell
// look and its column sets.
class WABListDisplay
{
public:
    enum class EditAnswer { Editable, NotEditable, RefusedInvitation };

    virtual ~WABListDisplay() = default;

    virtual WABListCellLook cellLook(const WBRKCalendarElement *record, const QString &column, int columnWidth,
                                     const QDateTime &now, const WABListDisplaySettings &settings) const = 0;

    // In-place editing: only the kind's editable columns, never for an
    // invitation (the user is told why through an alert, whose informative
    // text is the kind's unless a list gives its own key).
    EditAnswer shouldEditColumn(const WBRKCalendarElement *record, const QString &column,
                                const QString &invitationInformativeKey = {}) const;
    // Whether the kind's column is edited in place at all (whatever the record).
    bool isEditableColumn(const QString &column) const { return editableColumns().contains(column); }
    bool columnShouldHide(const QString &column) const { return !unhideableColumns().contains(column); }
    // Type-select runs on the column the list is sorted by, when that is a
    // text column.
    bool shouldTypeSelect(const std::optional<QString> &sortColumn) const;

    // The icon with a label dot of the colour at its lower right; the icon
    // itself without a colour or when label dots on icons are off.
    static QImage labelOnImage(const QImage &image, const QColor &color, bool colorIconsEnabled);
    // The painter of every label dot: a new 16 by 16 copy of the icon with a
    // dot of the colour at `opacity` in `dot` (y down) and the gloss drawn
    // over the dot from its own (0, 0, 9, 9); without a gloss, the toolkit's
    // "Mask.tiff".
    static QImage dotOnImage(const QImage &icon, const QColor &color, const QRectF &dot, qreal opacity = 1.0,
                             const QImage &gloss = QImage());

protected:
    virtual QSet<QString> editableColumns() const = 0;
    virtual QSet<QString> unhideableColumns() const = 0;
    virtual QSet<QString> nonTypeSelectColumns() const = 0;
    virtual QString invitationMessageKey() const = 0;
    virtual QString invitationInformativeKey() const = 0;
    // The strings table of the alert's texts.
    virtual QString stringsTable() const = 0;
};

// Cell rules of the task list (columns TASK_*).
class WABTaskListDisplay : public WABListDisplay
{
public:
    // What "Reset To Default" of a task table's column menu keeps of the
    // given columns, in their order: all but the attendees, start date,
    // before-due, location, note, attachment, label and URL columns.
    static QStringList columnsAfterReset(const QStringList &columns);

    WABListCellLook cellLook(const WBRKCalendarElement *record, const QString &column, int columnWidth,
                             const QDateTime &now, const WABListDisplaySettings &settings) const override;

protected:
    QSet<QString> editableColumns() const override;
    QSet<QString> unhideableColumns() const override;
    QSet<QString> nonTypeSelectColumns() const override;
    QString invitationMessageKey() const override;
    QString invitationInformativeKey() const override;
    QString stringsTable() const override;
};

// Cell rules of the event list (columns named by attribute key).
class WABEventListDisplay : public WABListDisplay
{
public:
    // The reading a list shows of an event's start (or end), as an instant
    // the local formatters write as such: each bound on its own zone's
    // clock, as the details pane shows it; a floating time or an all-day
    // date at its stored GMT reading, the same on every clock.
    static QDateTime shownDate(const WBRKEvent *event, bool start);
    // The text an event list writes for the start (or end) at a column
    // width: the date cell's look on one line ("Today 5:00 PM"), without the
    // time for an all-day event; nothing without the date.
    static QString dateText(const WBRKEvent *event, bool start, int columnWidth, const QDateTime &now);
    // The width an event list's model writes its texts at (what reads the
    // model sees the date and its time); its delegate writes at the cell's.
    static constexpr int modelTextWidth = 200;

    WABListCellLook cellLook(const WBRKCalendarElement *record, const QString &column, int columnWidth,
                             const QDateTime &now, const WABListDisplaySettings &settings) const override;

protected:
    QSet<QString> editableColumns() const override;
    QSet<QString> unhideableColumns() const override;
    QSet<QString> nonTypeSelectColumns() const override;
    QString invitationMessageKey() const override;
    QString invitationInformativeKey() const override;
    QString stringsTable() const override;
};

#include "WABCsvSheet.h"

#include "WABDelimitedTextReader.h"
#include "WABImportSupport.h"

#include "platform/foundation/Log.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The point size of the table's pop-ups.
constexpr int kPopUpPointSize = 11;

} // namespace

class WABCsvSheet::Private
{
public:
    std::optional<int> encodingNumber;
    QString separatorCharacter = QStringLiteral(",");
    QList<QStringList> rowsArray;
    int countOfRows = 0;
    QList<bool> statusRowsArray;
    int indexRow = 0;
    const char *stringsTable = "ABStrings";

    std::unique_ptr<QDialog> panel;
    QTableWidget *table = nullptr;
    QCheckBox *statusButton = nullptr;
    QSpinBox *indexStepper = nullptr;
    QLabel *indexTotal = nullptr;
    QHBoxLayout *lineBar = nullptr;
    bool updating = false;
    bool smallData = false;

    QString text(const char *key) const { return WABImportSupport::localized(key, stringsTable); }
};

WABCsvSheet::WABCsvSheet()
    : d(std::make_unique<Private>())
{
}

WABCsvSheet::~WABCsvSheet() = default;

void WABCsvSheet::buildSheet(const QString &title, const QStringList &headers, QWidget *preview,
                             const char *stringsTable)
{
    d->stringsTable = stringsTable;
    d->panel = std::make_unique<QDialog>();
    d->panel->setObjectName(QStringLiteral("csvImportPanel"));
    d->panel->setWindowTitle(title);
    d->panel->resize(900, 560);
    auto *layout = new QVBoxLayout(d->panel.get());
    auto *middle = new QHBoxLayout;
    d->table = new QTableWidget(0, 3, d->panel.get());
    d->table->setObjectName(QStringLiteral("csvTableView"));
    d->table->setHorizontalHeaderLabels(headers);
    d->table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    d->table->verticalHeader()->setVisible(false);
    d->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->table->setSelectionMode(QAbstractItemView::SingleSelection);
    d->table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(d->table, 3);
    preview->setParent(d->panel.get());
    middle->addWidget(preview, 2);
    layout->addLayout(middle, 1);

    d->lineBar = new QHBoxLayout;
    d->statusButton = new QCheckBox(d->text("Do not import this line"), d->panel.get());
    d->statusButton->setObjectName(QStringLiteral("csvStatusButton"));
    d->lineBar->addWidget(d->statusButton);
    d->lineBar->addStretch();
    d->lineBar->addWidget(new QLabel(d->text("Line"), d->panel.get()));
    d->indexStepper = new QSpinBox(d->panel.get());
    d->indexStepper->setObjectName(QStringLiteral("indexStepper"));
    d->indexStepper->setRange(1, 1);
    d->lineBar->addWidget(d->indexStepper);
    d->indexTotal = new QLabel(d->panel.get());
    d->lineBar->addWidget(d->indexTotal);
    layout->addLayout(d->lineBar);

    auto *buttons = new QDialogButtonBox(d->panel.get());
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(d->text("Import"), QDialogButtonBox::AcceptRole)->setDefault(true);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { validate(); });
    connect(d->statusButton, &QCheckBox::toggled, this, [this](bool on) {
        if (!d->updating)
            setShownLineExcluded(on);
    });
    connect(d->indexStepper, &QSpinBox::valueChanged, this, [this](int value) {
        if (!d->updating)
            showLine(value - 1);
    });
}

QBoxLayout *WABCsvSheet::lineBar() const { return d->lineBar; }

void WABCsvSheet::setDataInPopUpFont(bool small) { d->smallData = small; }

void WABCsvSheet::setEncoding(std::optional<int> encoding) { d->encodingNumber = encoding; }

void WABCsvSheet::setEncoding(const QVariant &encoding)
{
    d->encodingNumber = encoding.isValid() && !encoding.isNull() ? std::optional<int>(encoding.toInt()) : std::nullopt;
}

void WABCsvSheet::setSeparatedCharacter(const QString &separator)
{
    d->separatorCharacter = WABDelimitedTextReader::effectiveSeparator(separator);
}

bool WABCsvSheet::displayPanelWithFilenames(const QStringList &paths)
{
    d->rowsArray.clear();
    d->statusRowsArray.clear();
    d->countOfRows = 0;
    d->indexRow = 0;
    if (paths.isEmpty())
        return false;
    const QString path = paths.last();
    const WABDelimitedTextReader::Result read =
        WABDelimitedTextReader::readFile(path, d->encodingNumber, d->separatorCharacter);
    if (!read.ok) {
        platform::log(QStringLiteral("File (%1) can't be imported: %2").arg(path, read.error));
        const QString message = read.textWasRead ? noFieldMessage() : readFailureMessage();
        WABImportSupport::showReadFailure(
            message, path,
            [this](bool chooseAnother) {
                if (chooseAnother)
                    chooseAnotherFile();
            },
            read.textWasRead ? QString() : readFailureAlternateTitle());
        return false;
    }
    d->rowsArray = read.rows;
    d->countOfRows = read.columnCount;
    d->statusRowsArray.fill(false, d->rowsArray.size());
    fileWasRead();

    d->indexTotal->setText(d->text("of %d").replace(QStringLiteral("%d"), QString::number(d->rowsArray.size())));
    d->updating = true;
    d->indexStepper->setRange(1, int(d->rowsArray.size()));
    d->updating = false;
    d->table->setRowCount(0);
    showLine(0);
    d->table->selectRow(0);
    WABImportSupport::beginSheet(d->panel.get());
    return true;
}

const QList<QStringList> &WABCsvSheet::rows() const { return d->rowsArray; }
int WABCsvSheet::countOfRows() const { return d->countOfRows; }
int WABCsvSheet::indexRow() const { return d->indexRow; }
bool WABCsvSheet::isExcluded(int line) const { return d->statusRowsArray.value(line); }
QDialog *WABCsvSheet::panel() const { return d->panel.get(); }
QTableWidget *WABCsvSheet::tableView() const { return d->table; }

void WABCsvSheet::refresh()
{
    d->updating = true;
    const int selected = qMax(0, d->table->currentRow());
    d->table->setRowCount(d->rowsArray.isEmpty() ? 0 : d->countOfRows);
    const QStringList line = d->rowsArray.value(d->indexRow);
    for (int column = 0; column < d->table->rowCount(); ++column) {
        auto *data = new QTableWidgetItem(line.value(column));
        data->setFlags(data->flags() & ~Qt::ItemIsEditable);
        if (d->smallData) {
            QFont font = d->table->font();
            font.setPointSize(kPopUpPointSize);
            data->setFont(font);
        }
        d->table->setItem(column, 0, data);
        fillRow(column);
    }
    if (d->table->rowCount() > 0)
        d->table->selectRow(qMin(selected, d->table->rowCount() - 1));
    d->updating = false;
    updatePreview();
}

void WABCsvSheet::showLine(int line)
{
    if (line < 0 || line >= d->rowsArray.size())
        return;
    d->indexRow = line;
    d->updating = true;
    d->indexStepper->setValue(line + 1);
    d->statusButton->setChecked(d->statusRowsArray.value(line));
    d->updating = false;
    lineWasShown();
    refresh();
}

void WABCsvSheet::setShownLineExcluded(bool excluded)
{
    if (d->indexRow < d->statusRowsArray.size())
        d->statusRowsArray[d->indexRow] = excluded;
    d->updating = true;
    d->statusButton->setChecked(excluded);
    d->updating = false;
}

void WABCsvSheet::cancel()
{
    d->panel->close();
}

void WABCsvSheet::validateCsvImportPanelActivated(QObject *) { validate(); }
void WABCsvSheet::cancelCsvImportPanelActivated(QObject *) { cancel(); }

namespace {

// The list of a table pop-up: typing picks the title typed rather than the
// first that begins with it ("Phone", not "Phonetic First Name"). Closed,
// the pop-up searches through its list too, so both ways are one.
class CsvSheetPopUpList : public QListView
{
public:
    void keyboardSearch(const QString &search) override
    {
        if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_typed += search;
        m_sinceTyped.start();
        QStringList titles;
        for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
            const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
            // Separators cannot be chosen: they take no part.
            titles << ((index.flags() & Qt::ItemIsSelectable) ? index.data().toString() : QString());
        }
        const int row = WABCsvSheet::typeAheadMatch(titles, m_typed);
        if (row < 0)
            return;
        const QModelIndex index = model()->index(row, modelColumn(), rootIndex());
        setCurrentIndex(index);
        scrollTo(index);
    }

private:
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};

// A pop-up of the table, in its smaller font. QComboBox answers a change of
// its font by making its list (a window of its own with a view), there and
// then, to hand it the font; the font a pop-up is made with is not handed
// on so, as the list takes it from the pop-up when it is first needed. A
// sheet makes two pop-ups per column of every file it shows.
class CsvSheetPopUp : public QComboBox
{
public:
    explicit CsvSheetPopUp(int pointSize)
    {
        QFont font = this->font();
        font.setPointSize(pointSize);
        m_making = true;
        setFont(font);
        m_making = false;
        setView(new CsvSheetPopUpList);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (m_making && event->type() == QEvent::FontChange)
            QWidget::changeEvent(event);
        else
            QComboBox::changeEvent(event);
    }

private:
    bool m_making = false;
};

} // namespace

int WABCsvSheet::typeAheadMatch(const QStringList &titles, const QString &typed)
{
    if (typed.isEmpty())
        return -1;
    int prefixed = -1;
    for (int row = 0; row < titles.size(); ++row) {
        const QString &title = titles.at(row);
        if (title.isEmpty())
            continue;
        if (title.compare(typed, Qt::CaseInsensitive) == 0)
            return row;
        if (prefixed < 0 && title.startsWith(typed, Qt::CaseInsensitive))
            prefixed = row;
    }
    return prefixed;
}

QComboBox *WABCsvSheet::tablePopUp(const QStringList &titles)
{
    auto *popUp = new CsvSheetPopUp(kPopUpPointSize);
    for (const QString &title : titles) {
        if (title.isNull())
            popUp->insertSeparator(popUp->count());
        else
            popUp->addItem(title);
    }
    return popUp;
}

void WABCsvSheet::fillPopUps(int column, const QStringList &propertyTitles, int property,
                             const QStringList &formatTitles, int format, bool formatEnabled,
                             const std::function<void(int, int)> &chooseProperty,
                             const std::function<void(int, int)> &chooseFormat)
{
    const auto popUpAt = [this, column](int tableColumn, const QStringList &titles,
                                        const std::function<void(int, int)> &choose) {
        auto *popUp = qobject_cast<QComboBox *>(d->table->cellWidget(column, tableColumn));
        if (!popUp) {
            popUp = tablePopUp(titles);
            d->table->setCellWidget(column, tableColumn, popUp);
            connect(popUp, &QComboBox::activated, this, [choose, column](int item) { choose(column, item); });
        }
        return popUp;
    };
    popUpAt(1, propertyTitles, chooseProperty)->setCurrentIndex(property);
    QComboBox *formatPopUp = popUpAt(2, formatTitles, chooseFormat);
    formatPopUp->setCurrentIndex(format);
    formatPopUp->setEnabled(formatEnabled);
}

#include "WABPJSearchView.h"

#include "WABPJArtwork.h"
#include "WABPJStrings.h"

#include <QComboBox>
#include <QCompleter>
#include <QStringListModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kBoxWidth = 476;
constexpr int kBoxHeight = 324;
// The text fields end before the "(Required)" marks at 389, so a mark never
// covers a field's end.
constexpr int kFieldWidth = 275;

// Layout numbers of the strings table ("236." and the like).
int layoutNumber(const char *key, int fallback)
{
    bool ok = false;
    const int value = int(yp(key).toDouble(&ok));
    return ok && value > 0 ? value : fallback;
}

} // namespace

QRect WABPJSearchView::boxFrame(int x, int y, int width, int height)
{
    return QRect(x, kBoxHeight - y - height, width, height);
}

QPoint WABPJSearchView::boxOrigin(const QSize &panel)
{
    return QPoint((panel.width() - kBoxWidth) / 2, (panel.height() - kBoxHeight) / 2);
}

void WABPJSearchView::setLabelRed(QLabel *label, bool red)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    label->setPalette(palette);
}

bool WABPJSearchView::isLabelRed(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

WABPJSearchView::WABPJSearchView(QWidget *parent)
    : WTKBorderView(parent)
{
    resize(512, 374);
    setBorderMode(WTKBorderFillMode);
    setBackgroundColor(Qt::white);
    m_box = new QWidget(this);
    m_box->setFixedSize(kBoxWidth, kBoxHeight);

    const auto label = [this](const QString &text, QRect frame, bool required = false) {
        auto *l = new QLabel(text, m_box);
        l->setGeometry(frame);
        if (required) {
            QFont font = l->font();
            font.setPointSize(10);
            l->setFont(font);
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, Qt::gray);
            l->setPalette(palette);
        } else {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setLabelRed(l, false);
        }
        return l;
    };
    const auto field = [this](QRect frame) {
        auto *f = new QLineEdit(m_box);
        f->setGeometry(frame);
        // Each field completes from the texts searched with it before.
        auto *completer = new QCompleter(new QStringListModel(f), f);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        f->setCompleter(completer);
        return f;
    };
    const auto popUp = [this](QRect frame) {
        auto *c = new QComboBox(m_box);
        c->setGeometry(frame);
        return c;
    };

    label(yp("Search in:"), boxFrame(5, 281, 101, 17));
    typeOfSearchPopUp = popUp(boxFrame(108, 276, 283, 26));
    typeOfSearchPopUp->addItem(QIcon(QPixmap::fromImage(WABPJArtwork::bookImage(0, 16))), yp("White Pages search"));
    typeOfSearchPopUp->addItem(QIcon(QPixmap::fromImage(WABPJArtwork::bookImage(1, 16))), yp("Yellow Pages search"));
    label(yp("Country:"), boxFrame(26, 226, 80, 17));
    countryPopUp = popUp(boxFrame(108, 222, 283, 26));

    titleFirst = label(yp("First Name:"), boxFrame(26, 184, 80, 17));
    firstField = field(boxFrame(111, 184, kFieldWidth, 24));
    titleSecond = label(yp("Last Name:"), boxFrame(26, 154, 80, 17));
    secondField = field(boxFrame(111, 154, kFieldWidth, 24));
    titleThird = label(yp("Zip Code:"), boxFrame(20, 124, 86, 17));
    thirdField = field(boxFrame(111, 124, kFieldWidth, 24));
    titleFourth = label(yp("City:"), boxFrame(26, 94, 80, 17));
    fourthField = field(boxFrame(111, 94, kFieldWidth, 24));
    titleState = label(yp("State:"), boxFrame(45, 58, 61, 17));
    statePopUp = popUp(boxFrame(108, 54, 283, 26));
    requiredFirst = label(yp("(Required)"), boxFrame(389, 188, 69, 13), true);
    requiredSecond = label(yp("(Required)"), boxFrame(389, 160, 69, 13), true);
    requiredFourth = label(yp("(Required)"), boxFrame(389, 98, 69, 13), true);
    // The state pop-up ends at 391: its mark starts just past it.
    requiredState = label(yp("(Required)"), boxFrame(394, 62, 69, 13), true);

    const int clearX = layoutNumber("Origin of Clear button (236. in English)", 236);
    const int clearWidth = layoutNumber("Width of Clear button (76. in English)", 76);
    const int findX = layoutNumber("Origin of Find button (312. in English)", 312);
    const int findWidth = layoutNumber("Width of Find button (82. in English)", 82);
    clearButton = new QPushButton(yp("Clear"), m_box);
    clearButton->setGeometry(boxFrame(clearX, 10, clearWidth, 32));
    findButton = new QPushButton(yp("Search"), m_box);
    findButton->setGeometry(boxFrame(findX, 10, findWidth, 32));
    findButton->setDefault(true);
    findButton->setAutoDefault(true);
    searchIndicator = new QProgressBar(m_box);
    searchIndicator->setRange(0, 0);
    searchIndicator->setTextVisible(false);
    searchIndicator->setGeometry(boxFrame(90, 18, 16, 16));
    searchIndicator->hide();
    searchStatus = new QLabel(yp("Searching ..."), m_box);
    searchStatus->setGeometry(boxFrame(110, 18, clearX - 100, 17));
    searchStatus->hide();
    m_box->move(boxOrigin(size()));
}

void WABPJSearchView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_box->move(boxOrigin(size()));
}

void WABPJSearchView::addCompletion(QLineEdit *field)
{
    const QString text = field->text();
    if (text.isEmpty() || !field->completer())
        return;
    auto *model = qobject_cast<QStringListModel *>(field->completer()->model());
    if (model && !model->stringList().contains(text))
        model->setStringList(model->stringList() << text);
}

QStringList WABPJSearchView::completions(const QLineEdit *field)
{
    const auto *model = field->completer() ? qobject_cast<QStringListModel *>(field->completer()->model()) : nullptr;
    return model ? model->stringList() : QStringList();
}

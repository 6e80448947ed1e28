#include "BRWindow.h"

#include "BRStrings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The package's icon: a box with a circular arrow, drawn here.
QPixmap packageIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size * 0.12, size * 0.25, size * 0.76, size * 0.62);
    p.setPen(QPen(QColor(120, 84, 40), size / 32.0));
    p.setBrush(QColor(214, 170, 110));
    p.drawRoundedRect(box, size * 0.05, size * 0.05);
    p.setBrush(QColor(190, 145, 85));
    p.drawRect(QRectF(box.left(), box.top(), box.width(), box.height() * 0.22));
    QPen arrow(QColor(40, 90, 170), size / 14.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arrow);
    p.setBrush(Qt::NoBrush);
    const QRectF circle(size * 0.34, size * 0.46, size * 0.32, size * 0.32);
    p.drawArc(circle, 60 * 16, 280 * 16);
    p.setBrush(QColor(40, 90, 170));
    p.setPen(Qt::NoPen);
    const QPointF tip(circle.center().x() + circle.width() * 0.25, circle.top() + circle.height() * 0.07);
    p.drawPolygon(QPolygonF{tip + QPointF(-size * 0.09, -size * 0.05), tip + QPointF(size * 0.06, -size * 0.07),
                            tip + QPointF(size * 0.01, size * 0.08)});
    return pixmap;
}

} // namespace

BRWindow::BRWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(brText("Pelmora Data Restorer"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    m_pages->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_pages, 1);

    // Step 0: the package and a warning.
    auto *warning = new QWidget;
    auto *warningLayout = new QHBoxLayout(warning);
    auto *icon = new QLabel;
    icon->setPixmap(packageIcon(96));
    icon->setAlignment(Qt::AlignTop);
    warningLayout->addWidget(icon);
    auto *warningText = new QVBoxLayout;
    m_packageName = new QLabel;
    QFont bold = m_packageName->font();
    bold.setBold(true);
    m_packageName->setFont(bold);
    m_packagePath = new QLabel;
    m_packagePath->setWordWrap(true);
    auto *caution = new QLabel(brText("Restoring this backup replaces every contact, task, event, project and "
                                  "communication that Pelmora holds now with those of the backup. "
                                  "Pelmora will be asked to quit first."));
    caution->setWordWrap(true);
    warningText->addWidget(m_packageName);
    warningText->addWidget(m_packagePath);
    warningText->addSpacing(12);
    warningText->addWidget(caution);
    warningText->addStretch();
    warningLayout->addLayout(warningText, 1);
    m_pages->addWidget(warning);

    m_pages->addWidget(makePage(brText("Preparing"), brText("Waiting for Pelmora to quit, then checking the backup."),
                                &m_statusLabels[Preflight], &m_spinners[Preflight]));
    m_pages->addWidget(makePage(brText("What happens now"),
                                brText("Your contacts are restored first, then the categories, tasks, projects, "
                                   "communications, events and the other stores. The files Pelmora holds now are "
                                   "kept until the required ones are all in place. A trash that Pelmora holds "
                                   "now is kept as it is.")));
    m_pages->addWidget(makePage(brText("Contacts"), brText("Restoring the contacts of the backup."),
                                &m_statusLabels[Contacts], &m_spinners[Contacts]));
    m_pages->addWidget(makePage(brText("Pelmora data"), brText("Restoring the stores of the backup."),
                                &m_statusLabels[Stores], &m_spinners[Stores]));
    auto *end = makePage(brText("Done"), brText("Your Pelmora data has been restored."));
    m_failures = new QLabel;
    m_failures->setWordWrap(true);
    m_failures->hide();
    static_cast<QVBoxLayout *>(end->layout())->insertWidget(2, m_failures);
    m_pages->addWidget(end);

    auto *buttons = new QHBoxLayout;
    m_cancel = new QPushButton(brText("Cancel"));
    m_quit = new QPushButton(brText("Quit"));
    m_quitAndLaunch = new QPushButton(brText("Quit and Launch Pelmora"));
    m_continue = new QPushButton(brText("Continue"));
    m_continue->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_quit);
    buttons->addWidget(m_quitAndLaunch);
    buttons->addWidget(m_continue);
    layout->addLayout(buttons);
    resize(520, 300);
    updateButtons();
}

QWidget *BRWindow::makePage(const QString &title, const QString &body, QLabel **status, QProgressBar **spinner)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *heading = new QLabel(title);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    auto *text = new QLabel(body);
    text->setWordWrap(true);
    layout->addWidget(heading);
    layout->addWidget(text);
    if (status) {
        *status = new QLabel;
        (*status)->setWordWrap(true);
        layout->addSpacing(12);
        layout->addWidget(*status);
    }
    if (spinner) {
        *spinner = new QProgressBar;
        (*spinner)->setRange(0, 0);
        (*spinner)->setTextVisible(false);
        (*spinner)->hide();
        layout->addWidget(*spinner);
    }
    layout->addStretch();
    return page;
}

void BRWindow::showStep(int step)
{
    if (step == m_pages->currentIndex() || step < 0 || step >= StepCount)
        return;
    // The step left fades out over the one shown; the switch itself is at
    // once, so what the controller reads is the new step.
    delete m_pages->findChild<QLabel *>(QString::fromLatin1(stepFadeName), Qt::FindDirectChildrenOnly);
    QWidget *leaving = m_pages->currentWidget();
    const QPixmap before = isVisible() && leaving ? leaving->grab() : QPixmap();
    m_pages->setCurrentIndex(step);
    updateButtons();
    if (before.isNull())
        return;
    auto *fade = new QLabel(m_pages);
    fade->setObjectName(QString::fromLatin1(stepFadeName));
    fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    fade->setPixmap(before);
    fade->setGeometry(leaving->geometry());
    auto *opacity = new QGraphicsOpacityEffect(fade);
    fade->setGraphicsEffect(opacity);
    fade->show();
    fade->raise();
    auto *animation = new QPropertyAnimation(opacity, "opacity", fade);
    animation->setDuration(250);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, fade, &QObject::deleteLater);
    animation->start();
}

int BRWindow::currentStep() const
{
    return m_pages->currentIndex();
}

void BRWindow::setPackage(const QString &path)
{
    m_packageName->setText(QFileInfo(path).fileName());
    m_packagePath->setText(QFileInfo(path).absoluteFilePath());
}

void BRWindow::setStepText(const QString &text)
{
    if (QLabel *label = m_statusLabels[currentStep()]) {
        label->setText(text);
        label->repaint();
    }
}

QString BRWindow::stepText() const
{
    const QLabel *label = m_statusLabels[currentStep()];
    return label ? label->text() : QString();
}

void BRWindow::setBusy(bool busy)
{
    // Drawn at once: the stores are copied on this thread right after.
    if (QProgressBar *spinner = m_spinners[currentStep()]) {
        spinner->setVisible(busy);
        if (busy)
            spinner->repaint();
    }
}

void BRWindow::setFailures(const QStringList &lines)
{
    m_failures->setText(brText("These parts of the backup were not restored:") + QLatin1Char('\n')
                        + lines.join(QLatin1Char('\n')));
    m_failures->setVisible(!lines.isEmpty());
}

void BRWindow::updateButtons()
{
    const int step = currentStep();
    // Continue only where the user moves on; the other steps move by themselves.
    m_continue->setVisible(step == Warning || step == Description);
    m_cancel->setVisible(step != End);
    m_quit->setVisible(step == End);
    m_quitAndLaunch->setVisible(step == End);
}

#include "WTKSplitViewAdditions.h"

#include "platform/foundation/UserDefaults.h"

#include <QDataStream>
#include <QEvent>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

#include <cmath>

namespace WTKSplitViewAdditions {

namespace {

// Extents are whole points on screen; anything closer than half a point
// adds up.
bool sameLength(double a, double b)
{
    return std::abs(a - b) < 0.5;
}

constexpr int stepIntervalMs = 50;

} // namespace

double computeDistanceByTwo(double extent, double thickness, double a)
{
    return extent - thickness - a;
}

double computeDistance(double extent, double thickness, double a, double b)
{
    return extent - 2 * thickness - a - b;
}

std::optional<QList<double>> twoSubviewLengths(double extent, double thickness, double first, double second)
{
    if (first < 0 && second < 0)
        return std::nullopt;
    if (first < 0)
        first = computeDistanceByTwo(extent, thickness, second);
    else if (second < 0)
        second = computeDistanceByTwo(extent, thickness, first);
    else if (!sameLength(first + second + thickness, extent))
        return std::nullopt;
    return QList<double>{first, second};
}

std::optional<QList<double>> threeSubviewLengths(double extent, double thickness,
                                                 double first, double second, double third)
{
    QList<double> lengths{first, second, third};
    QList<int> missing;
    for (int i = 0; i < 3; ++i) {
        if (lengths[i] < 0)
            missing << i;
    }
    if (missing.size() == 3)
        return std::nullopt;
    if (missing.size() == 2) {
        const int given = 3 - missing[0] - missing[1];
        const double half = (extent - 2 * thickness - lengths[given]) / 2;
        lengths[missing[0]] = half;
        lengths[missing[1]] = computeDistance(extent, thickness, lengths[given], half);
    } else if (missing.size() == 1) {
        const int a = missing[0] == 0 ? 1 : 0;
        const int b = missing[0] == 2 ? 1 : 2;
        lengths[missing[0]] = computeDistance(extent, thickness, lengths[a], lengths[b]);
    } else if (!sameLength(first + second + third + 2 * thickness, extent)) {
        return std::nullopt;
    }
    return lengths;
}

WTKPanePair movedPanes(WTKPaneMove move, WTKPanePair pair, double length)
{
    const double both = pair.first + pair.second;
    switch (move) {
    case WTKPaneMove::HideTop:
        return {0, both};
    case WTKPaneMove::HideBottom:
        return {both, 0};
    case WTKPaneMove::ShowTop:
        return {pair.first + length, pair.second - length};
    case WTKPaneMove::ShowBottom:
        return {pair.first - length, pair.second + length};
    case WTKPaneMove::GoTop:
        return {length, both - length};
    case WTKPaneMove::GoBottom:
        return {both - length, length};
    }
    return pair;
}

QList<WTKPanePair> animatedPaneSteps(WTKPaneMove move, WTKPanePair pair, double length)
{
    // The moves of the bottom pane are those of the top pane with the two
    // panes exchanged.
    const bool bottom = move == WTKPaneMove::HideBottom || move == WTKPaneMove::ShowBottom
        || move == WTKPaneMove::GoBottom;
    double moving = bottom ? pair.second : pair.first;
    double other = bottom ? pair.first : pair.second;
    QList<WTKPanePair> steps;
    auto record = [&] { steps << (bottom ? WTKPanePair{other, moving} : WTKPanePair{moving, other}); };

    // A step of 0 (a pane that is already empty, a length of 0) would never
    // get anywhere; such moves go straight to their last step.
    switch (move) {
    case WTKPaneMove::HideTop:
    case WTKPaneMove::HideBottom: {
        const double step = moving / 5;
        while (step > 0 && step <= moving) {
            moving -= step;
            other += step;
            record();
        }
        other += moving;
        moving = 0;
        break;
    }
    case WTKPaneMove::ShowTop:
    case WTKPaneMove::ShowBottom: {
        const double step = length / 5;
        while (step > 0 && step <= length - moving) {
            moving += step;
            other -= step;
            record();
        }
        other -= length - moving;
        moving = length;
        break;
    }
    case WTKPaneMove::GoTop:
    case WTKPaneMove::GoBottom: {
        const double step = moving / 5;
        while (step > 0 && length + step <= moving) {
            moving -= step;
            other += step;
            record();
        }
        other += moving - length;
        moving = length;
        break;
    }
    }
    record();
    return steps;
}

bool isVertical(const QSplitter &splitView)
{
    return splitView.orientation() == Qt::Horizontal;
}

double extent(const QSplitter &splitView)
{
    return isVertical(splitView) ? splitView.width() : splitView.height();
}

double dividerThickness(const QSplitter &splitView)
{
    return splitView.handleWidth();
}

double paneExtent(const QSplitter &splitView, int index)
{
    const QList<int> sizes = splitView.sizes();
    return index >= 0 && index < sizes.size() ? sizes[index] : 0;
}

void setPanePair(QSplitter &splitView, int index, WTKPanePair pair)
{
    // A missing pane of the pair is left out; the one that exists is set.
    QList<int> sizes = splitView.sizes();
    bool any = false;
    const auto put = [&](int at, double extent) {
        if (at >= 0 && at < sizes.size()) {
            sizes[at] = std::max(0, static_cast<int>(std::lround(extent)));
            any = true;
        }
    };
    put(index, pair.first);
    put(index + 1, pair.second);
    if (!any)
        return;
    splitView.setSizes(sizes);
    splitView.update();
}

QList<int> givenLengths(const QSplitter &splitView)
{
    // The saved state holds the lengths as given, after its marker and
    // version.
    QDataStream stream(splitView.saveState());
    stream.setVersion(QDataStream::Qt_5_0);
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> lengths;
    stream >> marker >> version >> lengths;
    if (stream.status() != QDataStream::Ok || lengths.size() != splitView.count())
        return splitView.sizes();
    return lengths;
}

void adjustSubviews(QSplitter &splitView)
{
    splitView.setSizes(splitView.sizes());
    splitView.update();
}

namespace {

void applyLengths(QSplitter &splitView, const QList<double> &lengths)
{
    QList<int> sizes = splitView.sizes();
    for (int i = 0; i < lengths.size() && i < sizes.size(); ++i)
        sizes[i] = std::max(0, static_cast<int>(std::lround(lengths[i])));
    splitView.setSizes(sizes);
}

} // namespace

void adjustTwoSubviewsWithFirst(QSplitter &splitView, double first, double second)
{
    const auto lengths = twoSubviewLengths(extent(splitView), dividerThickness(splitView), first, second);
    if (!lengths || splitView.count() < 2) {
        adjustSubviews(splitView);
        return;
    }
    applyLengths(splitView, *lengths);
}

namespace {

// Whether the split view holds the first pane, its divider and room beside.
bool holdsFirstLength(const QSplitter &splitView, double first)
{
    return extent(splitView) >= first + dividerThickness(splitView) + 100;
}

// Waits for the split view's first size that holds the first pane and a
// divider, applies the length, and goes.
class FirstLengthOnResize : public QObject
{
public:
    FirstLengthOnResize(QSplitter &splitView, double first) : QObject(&splitView), m_first(first)
    {
        splitView.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *splitView = static_cast<QSplitter *>(parent());
        if (watched == splitView && event->type() == QEvent::Resize && holdsFirstLength(*splitView, m_first)) {
            adjustTwoSubviewsWithFirst(*splitView, m_first, -1);
            splitView->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    double m_first;
};

} // namespace

void adjustFirstSubviewWhenLaidOut(QSplitter &splitView, double first)
{
    if (holdsFirstLength(splitView, first)) {
        adjustTwoSubviewsWithFirst(splitView, first, -1);
        return;
    }
    new FirstLengthOnResize(splitView, first);
}

void adjustThreeSubviewsWithFirst(QSplitter &splitView, double first, double second, double third)
{
    const auto lengths = threeSubviewLengths(extent(splitView), dividerThickness(splitView), first, second, third);
    if (!lengths || splitView.count() < 3) {
        adjustSubviews(splitView);
        return;
    }
    applyLengths(splitView, *lengths);
}

void performPaneMove(QSplitter &splitView, int index, WTKPaneMove move, double length, bool animate)
{
    const WTKPanePair start{paneExtent(splitView, index), paneExtent(splitView, index + 1)};
    if (!animate) {
        setPanePair(splitView, index, movedPanes(move, start, length));
        return;
    }
    // The steps are played by a timer the splitter owns, so they stop with it.
    const QList<WTKPanePair> steps = animatedPaneSteps(move, start, length);
    auto *timer = new QTimer(&splitView);
    timer->setInterval(stepIntervalMs);
    auto next = std::make_shared<qsizetype>(0);
    QPointer<QSplitter> target(&splitView);
    auto playStep = [timer, steps, next, target, index] {
        if (!target || *next >= steps.size()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        setPanePair(*target, index, steps[(*next)++]);
    };
    QObject::connect(timer, &QTimer::timeout, timer, playStep);
    playStep();
    timer->start();
}

void hideTopViewAt(QSplitter &splitView, int index, bool animate)
{
    performPaneMove(splitView, index, WTKPaneMove::HideTop, 0, animate);
}

void hideBottomViewAt(QSplitter &splitView, int index, bool animate)
{
    performPaneMove(splitView, index, WTKPaneMove::HideBottom, 0, animate);
}

void showTopViewAt(QSplitter &splitView, int index, double height, bool animate)
{
    performPaneMove(splitView, index, WTKPaneMove::ShowTop, height, animate);
}

void showBottomViewAt(QSplitter &splitView, int index, double height, bool animate)
{
    performPaneMove(splitView, index, WTKPaneMove::ShowBottom, height, animate);
}

void goTopViewAt(QSplitter &splitView, int index, bool animate, double size)
{
    performPaneMove(splitView, index, WTKPaneMove::GoTop, size, animate);
}

void goBottomViewAt(QSplitter &splitView, int index, bool animate, double size)
{
    performPaneMove(splitView, index, WTKPaneMove::GoBottom, size, animate);
}

void moveTag(QSplitter &, int, double)
{
}

void saveLengths(const QSplitter &splitView, const QString &key, platform::UserDefaults &defaults)
{
    QVariantList lengths;
    for (int size : splitView.sizes())
        lengths << size;
    defaults.setObject(lengths, key);
}

bool restoreLengths(QSplitter &splitView, const QString &key, const platform::UserDefaults &defaults)
{
    const QVariantList saved = defaults.arrayForKey(key);
    if (saved.isEmpty() || saved.size() != splitView.count())
        return false;
    QList<int> sizes;
    for (const QVariant &value : saved) {
        bool ok = false;
        const double length = value.toDouble(&ok);
        if (!ok || !std::isfinite(length) || length < 0 || length > 1.0e6)
            return false;
        sizes << static_cast<int>(std::lround(length));
    }
    splitView.setSizes(sizes);
    return true;
}

} // namespace WTKSplitViewAdditions

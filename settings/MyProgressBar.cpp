#include "settings/MyProgressBar.h"

#include "core/base/ProgramTimer.h"

namespace {

constexpr int fillStepMs = 5;
constexpr int lastBoundary = 100;

} // namespace

MyProgressBar::MyProgressBar(QWidget *parent)
    : QProgressBar(parent), creepTimer(new ProgramTimer(this)), fillTimer(new ProgramTimer(this))
{
    setOrientation(Qt::Horizontal);
    setRange(0, lastBoundary);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValueWithText(0);
    fillTimer->setInterval(fillStepMs);
    connect(creepTimer, &ProgramTimer::timeout, this, &MyProgressBar::CreepStep);
    connect(fillTimer, &ProgramTimer::timeout, this, &MyProgressBar::FillStep);
}

void MyProgressBar::setValueWithText(int value)
{
    setValue(value);
    const double percent = (this->value() - minimum()) * 100.0 / (maximum() - minimum());
    setFormat(QStringLiteral("%1%").arg(percent, 0, 'f', 1));
}

void MyProgressBar::start(int count, int intervalMs)
{
    stages.clear();
    stageIndex = 0;
    setValueWithText(0);
    stages.append(0);
    // Only a count of two or more has inner boundaries; below that one stage
    // runs from 0 to 100 (and no count divides by zero).
    if (count >= 2) {
        const int step = lastBoundary / count;
        for (int i = 0; i <= count - 2; ++i)
            stages.append(stages[i] + step);
    }
    stages.append(lastBoundary);
    creepTimer->start(intervalMs);
}

void MyProgressBar::mUpdate()
{
    // Before start, or at the last stage, there is no next one.
    if (stageIndex + 1 >= stages.size())
        return;
    ++stageIndex;
    fillTimer->start();
    if (stageIndex + 1 == stages.size())
        creepTimer->stop();
}

void MyProgressBar::CreepStep()
{
    // The creep aims at the next boundary; at the last stage it has none.
    if (stageIndex + 1 >= stages.size())
        return;
    if (value() <= stages[stageIndex + 1] - 2)
        setValueWithText(value() + 1);
}

void MyProgressBar::FillStep()
{
    if (stageIndex < stages.size() && value() < stages[stageIndex]) {
        setValueWithText(value() + 1);
        return;
    }
    fillTimer->stop();
}

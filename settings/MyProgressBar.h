#pragma once

#include <QProgressBar>
#include <QVector>

class ProgramTimer;

// A bar through a known number of stages: between stage reports it creeps
// toward the next boundary (stopping one percent short), each report runs it
// quickly up to the boundary reached. The text is the percentage with one
// decimal. Nothing in the program builds it yet.
class MyProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit MyProgressBar(QWidget *parent = nullptr);

    // The value, and the text "<percent with one decimal>%".
    void setValueWithText(int value);
    // count stages (boundaries 0, 100 / count, ... , 100; a count below 2
    // gives one stage), the creep every intervalMs.
    void start(int count, int intervalMs);

public slots:
    // One stage finished; after the last one nothing.
    void mUpdate();

private:
    void CreepStep();
    void FillStep();

    QVector<int> stages;
    int stageIndex = 0;
    ProgramTimer *creepTimer;
    ProgramTimer *fillTimer;
};

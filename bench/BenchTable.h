#pragma once

#include <QString>
#include <QVector>

// The rows the benchmark programs print for scripts/bench.sh, one line each:
//   row<TAB>what<TAB>median<TAB>spread<TAB>bound<TAB>met
// The spread is the interquartile range (third quartile less the first).
namespace BenchTable {

struct Summary
{
    double median = 0;
    double spread = 0;
};

Summary Summarise(QVector<double> samples);

// bound is empty for a figure without one; met is then not printed.
void PrintRow(const QString &what, const Summary &summary, const QString &unit, const QString &bound = QString(),
              bool met = true);

} // namespace BenchTable

/*
 * Reduces a set of samples to its median and the distance between its quartiles, and prints them
 * as one tab-separated line on standard output.
 */
#include "BenchTable.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace BenchTable {

namespace {

// Linear interpolation between the closest ranks of sorted samples.
double Quantile(const QVector<double> &sorted, double q)
{
    if (sorted.isEmpty())
        return 0;
    // For 1, 2, 3, 4 and q 0.25 the rank is 0.75, three quarters of the way from the first sample
    // to the second: 1.75.
    const double rank = q * (sorted.size() - 1);
    const int below = int(rank);
    // At the last sample there is no next one, so it stands in for both.
    const int above = std::min(below + 1, int(sorted.size()) - 1);
    return sorted.at(below) + (rank - below) * (sorted.at(above) - sorted.at(below));
}

QString Figure(double value, const QString &unit)
{
    // Keeps about four digits: 3.142, 31.42, 314.2.
    const int decimals = value < 10 ? 3 : value < 100 ? 2 : 1;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + unit;
}

} // namespace

Summary Summarise(QVector<double> samples)
{
    // Quantile needs sorted samples; they came by value, so the caller's order stays.
    std::sort(samples.begin(), samples.end());
    Summary summary;
    summary.median = Quantile(samples, 0.5);
    summary.spread = Quantile(samples, 0.75) - Quantile(samples, 0.25);
    return summary;
}

void PrintRow(const QString &what, const Summary &summary, const QString &unit, const QString &bound, bool met)
{
    // Without a bound the last two columns are dashes and met is ignored.
    const QString line = QStringList{QStringLiteral("row"), what, Figure(summary.median, unit),
                                     Figure(summary.spread, unit), bound.isEmpty() ? QStringLiteral("-") : bound,
                                     bound.isEmpty() ? QStringLiteral("-") : met ? QStringLiteral("yes")
                                                                                  : QStringLiteral("NO")}
                             .join(QLatin1Char('\t'));
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered, so the flush passes each row on at once.
    std::fflush(stdout);
}

} // namespace BenchTable

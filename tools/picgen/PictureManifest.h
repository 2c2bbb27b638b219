#pragma once

#include <QColor>
#include <QString>
#include <QVector>

// One picture to draw. A manifest is one text file per page folder
// (manifest/<page>.txt), one picture a line:
//
//   <name> <width> <height> <style> [<colour>] [@right] [<label ...>]
//
// <colour> is "#rrggbb" or the name of a theme colour key of Config.ini
// (LabelColor, ButtonColor, SliderColor, ...); the rest of the line is a label
// drawn in the middle, or near the right edge after "@right" (a mark beside a
// caption the program centres on the picture). Blank lines and lines
// starting with "#" are skipped. The styles are listed in PicturePainter.h.
struct PictureSpec
{
    QString page;
    QString name;
    int width = 0;
    int height = 0;
    QString style;
    QString colourName; // empty: the style's own colour
    QString label;
    bool labelAtRight = false;
    int line = 0;
};

class PictureManifest
{
public:
    // Reads every manifest of the folder; false with a message on a bad line.
    bool Load(const QString &folder, QString *error);

    const QVector<PictureSpec> &Pictures() const { return pictures; }

    // "#rrggbb" or a theme key name: the line's colour, not its label.
    static bool IsColourField(const QString &field);

private:
    bool LoadFile(const QString &path, const QString &page, QString *error);

    QVector<PictureSpec> pictures;
};

/*
 * Turns the text manifests of a folder into one flat list of picture specs. Load takes the .txt
 * files in name order and passes each to LoadFile, which splits a line at white space, checks the
 * four required fields and then takes the optional ones from left to right. The first bad line or
 * unreadable file ends the whole load with a message in *error; specs appended before it stay in
 * the list.
 */
#include "PictureManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

bool PictureManifest::IsColourField(const QString &field)
{
    // Theme keys carry "Color" inside as well as at the end (LinEditColorSecond).
    static const QRegularExpression themeKey(QStringLiteral("^[A-Za-z]+Color[A-Za-z]*$"));
    // At least one letter must stand before "Color": "LabelColor" is taken as a colour, the bare
    // word "Color" starts a label.
    return field.startsWith(QLatin1Char('#')) || themeKey.match(field).hasMatch();
}

bool PictureManifest::Load(const QString &folder, QString *error)
{
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!LoadFile(file.absoluteFilePath(), file.completeBaseName(), error))
            return false;
    }
    return true;
}

bool PictureManifest::LoadFile(const QString &path, const QString &page, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": cannot be read");
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        PictureSpec spec;
        spec.page = page;
        spec.line = lineNumber;
        bool widthOk = false, heightOk = false;
        if (fields.size() >= 4) {
            spec.name = fields.at(0);
            spec.width = fields.at(1).toInt(&widthOk);
            spec.height = fields.at(2).toInt(&heightOk);
            spec.style = fields.at(3);
        }
        // A line with fewer than four fields leaves both flags false, so this one test catches it
        // too.
        if (!widthOk || !heightOk || spec.width <= 0 || spec.height <= 0
            || !spec.name.endsWith(QStringLiteral(".png"))) {
            *error = QStringLiteral("%1:%2: expected <name>.png <width> <height> <style> [colour] [label]")
                         .arg(path).arg(lineNumber);
            return false;
        }
        // Index of the first optional field, moved on only when one is recognised: in "a.png 40 20
        // button #ff0000 @right On" it goes 4, 5, 6 and the label is "On".
        int next = 4;
        if (fields.size() > next && IsColourField(fields.at(next))) {
            spec.colourName = fields.at(next);
            ++next;
        }
        if (fields.size() > next && fields.at(next).startsWith(QLatin1Char('@'))) {
            if (fields.at(next) != QLatin1String("@right")) {
                *error = QStringLiteral("%1:%2: unknown label place %3").arg(path).arg(lineNumber).arg(fields.at(next));
                return false;
            }
            spec.labelAtRight = true;
            ++next;
        }
        // Runs of white space inside a label become single spaces; with no fields left the label
        // is empty.
        spec.label = fields.mid(next).join(QLatin1Char(' '));
        pictures.append(spec);
    }
    return true;
}

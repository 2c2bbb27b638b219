// Draws the program folder's Picture tree from the picture manifests.
//   picgen <manifest folder> <Config.ini> <Picture folder>
// The Picture folder is emptied first: it holds nothing but what this draws.

#include "PictureManifest.h"
#include "PicturePainter.h"
#include "PictureStorage.h"

#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextStream>

namespace {
int GraphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "usage: picgen <manifest folder> <Config.ini> <Picture folder>\n";
        return 2;
    }

    PictureManifest manifest;
    QString error;
    if (!manifest.Load(args.at(1), &error)) {
        err << error << '\n';
        return 1;
    }
    const PicturePainter painter(args.at(2));

    QSet<QString> seen;
    for (const PictureSpec &spec : manifest.Pictures()) {
        const QString where = QStringLiteral("%1.txt:%2: ").arg(spec.page).arg(spec.line);
        QColor unused;
        if (!painter.IsKnownStyle(spec.style)) {
            err << where << "unknown style " << spec.style << '\n';
            return 1;
        }
        if (!spec.colourName.isEmpty() && !painter.Colour(spec.colourName, &unused)) {
            err << where << "unknown colour " << spec.colourName << '\n';
            return 1;
        }
        // A glyph picture shows one sign; more is a colour word read as text.
        if (spec.style == QLatin1String("glyph") && GraphemeCount(spec.label) != 1) {
            err << where << "a glyph picture needs exactly one glyph, not \"" << spec.label << "\"\n";
            return 1;
        }
        // Names that differ only in letter case are separate files here and
        // both must be listed, but the same name twice is a slip.
        const QString key = spec.page + QLatin1Char('/') + spec.name;
        if (seen.contains(key)) {
            err << where << "listed twice: " << spec.name << '\n';
            return 1;
        }
        seen.insert(key);
    }

    QDir output(args.at(3));
    if (output.exists() && !output.removeRecursively()) {
        err << "cannot empty " << args.at(3) << '\n';
        return 1;
    }
    for (const PictureSpec &spec : manifest.Pictures()) {
        const QString folder = output.filePath(spec.page);
        const QString file = folder + QLatin1Char('/') + spec.name;
        if (!QDir().mkpath(folder) || !StoredPicture(painter.Draw(spec)).save(file, "PNG")) {
            err << "cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}

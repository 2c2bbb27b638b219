/*
 * Sends save and open requests alike through Ask, which takes the reply from an installed answerer
 * or else from a file dialog, and remembers the folder of the chosen file. StartPath offers that
 * folder to later requests whose own folder begins with a drive letter. The answerer and the
 * remembered folder are shared by all callers.
 */
#include "widgets/FileNameRunner.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
FileNameRunner::Answerer installedFileNameAnswerer;
// The folder of the last file a dialog (or the test answerer) gave.
QString lastChosenFolder;
} // namespace

QString FileNameRunner::SaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    return Ask(Request{Purpose::Save, parent, caption, folder, filter, StartPath(folder)});
}

QString FileNameRunner::OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    return Ask(Request{Purpose::Open, parent, caption, folder, filter, StartPath(folder)});
}

void FileNameRunner::SetAnswerer(Answerer answerer)
{
    installedFileNameAnswerer = std::move(answerer);
}

QString FileNameRunner::StartPath(const QString &folder)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (!drive.match(folder).hasMatch())
        return folder;
    // For "D:\Macros\a.txt" the rest becomes "/Macros/a.txt" and the file name "a.txt"; a path
    // ending in a separator gives an empty name.
    QString rest = folder.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString fileName = rest.section(QLatin1Char('/'), -1);
    // A remembered folder that has since been removed gives way to the home folder.
    const QString start = !lastChosenFolder.isEmpty() && QFileInfo(lastChosenFolder).isDir() ? lastChosenFolder
                                                                                               : QDir::homePath();
    return fileName.isEmpty() ? start : QDir(start).filePath(fileName);
}

QString FileNameRunner::Ask(const Request &request)
{
    QString chosen;
    // Calls a copy, so an answerer that installs another one does not destroy itself while
    // running.
    if (const Answerer answerer = installedFileNameAnswerer)
        chosen = answerer(request);
    else if (request.purpose == Purpose::Save)
        chosen = QFileDialog::getSaveFileName(request.parent, request.caption, request.startPath, request.filter);
    else
        chosen = QFileDialog::getOpenFileName(request.parent, request.caption, request.startPath, request.filter);
    // A cancelled dialog gives an empty name and leaves the remembered folder alone.
    if (!chosen.isEmpty())
        lastChosenFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

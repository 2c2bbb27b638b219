#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The one way the program asks the user for a file name: the standard save
// and open dialogs. Tests answer in their place with SetAnswerer, reading
// what was asked; the shipped program installs no answerer.
class FileNameRunner
{
public:
    enum class Purpose { Save, Open };

    // What the program asked for.
    struct Request
    {
        Purpose purpose = Purpose::Save;
        QPointer<QWidget> parent;
        QString caption;
        QString folder; // as the caller gave it
        QString filter;
        QString startPath; // where the dialog opens: StartPath(folder)
    };

    // The chosen file's path; an empty text for a cancelled dialog.
    using Answerer = std::function<QString(const Request &request)>;

    static QString SaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
    static QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

    // The folder the pages' save and open dialogs start in, as written for
    // Windows (StartPath makes it one of this platform).
    static QString StartFolder() { return QStringLiteral("G:"); }

    // Where a dialog given this folder opens. A Windows drive ("G:",
    // "G:\\exports\\mouse.bin") names nothing here: the dialog opens in the
    // folder of the last file chosen in one (during this run), else in the
    // user's home, and a file name after the drive is kept without it. Any
    // other path is taken as it is.
    static QString StartPath(const QString &folder);

    // An empty answerer restores the dialogs.
    static void SetAnswerer(Answerer answerer);

private:
    static QString Ask(const Request &request);
};

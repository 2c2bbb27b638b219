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
        QString folder;
        QString filter;
    };

    // The chosen file's path; an empty text for a cancelled dialog.
    using Answerer = std::function<QString(const Request &request)>;

    static QString SaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
    static QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

    // The folder the pages' save and open dialogs start in.
    static QString StartFolder() { return QStringLiteral("G:"); }

    // An empty answerer restores the dialogs.
    static void SetAnswerer(Answerer answerer);

private:
    static QString Ask(const Request &request);
};

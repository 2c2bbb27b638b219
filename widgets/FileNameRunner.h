#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the program asks the user for a file name to save to or to
// open (QFileDialog's static questions), so that tests can answer instead
// of a user with SetAnswerer. The shipped program installs no answerer.
class FileNameRunner
{
public:
    enum class Kind { Save, Open };

    struct Question
    {
        Kind kind = Kind::Save;
        QWidget *parent = nullptr;
        QString caption;
        QString folder;
        QString filter;
    };

    // The answer: a path, or the empty text for a cancel.
    using Answerer = std::function<QString(const Question &question)>;

    static QString AskSaveName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
    static QString AskOpenName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

    // An empty answerer restores normal running.
    static void SetAnswerer(Answerer answerer);
};

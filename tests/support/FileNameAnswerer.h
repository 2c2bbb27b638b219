#pragma once

#include "widgets/FileNameRunner.h"

#include <QString>
#include <QVector>

// Answers every file-name question the program asks (through FileNameRunner)
// while the object lives, with one path or, for an empty one, a cancel, and
// records what each question asked. Puts the dialogs back when it goes.
//     FileNameAnswerer answerer(path);
//     ... answerer.Requests().first().caption ...
class FileNameAnswerer
{
public:
    explicit FileNameAnswerer(const QString &answer = QString());
    ~FileNameAnswerer();
    FileNameAnswerer(const FileNameAnswerer &) = delete;
    FileNameAnswerer &operator=(const FileNameAnswerer &) = delete;

    const QVector<FileNameRunner::Request> &Requests() const { return requests; }

private:
    QVector<FileNameRunner::Request> requests;
};

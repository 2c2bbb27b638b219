#pragma once

#include "widgets/FileNameRunner.h"

#include <QVector>

// Answers every file-name question of the program (FileNameRunner) with one
// path (the empty text cancels) while the object lives, and records what
// was asked.
class FileNameAnswerer
{
public:
    explicit FileNameAnswerer(const QString &path);
    ~FileNameAnswerer();
    FileNameAnswerer(const FileNameAnswerer &) = delete;
    FileNameAnswerer &operator=(const FileNameAnswerer &) = delete;

    const QVector<FileNameRunner::Question> &Questions() const { return questions; }

private:
    QVector<FileNameRunner::Question> questions;
};

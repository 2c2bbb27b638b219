#include "FileNameAnswerer.h"

FileNameAnswerer::FileNameAnswerer(const QString &path)
{
    FileNameRunner::SetAnswerer([this, path](const FileNameRunner::Question &question) {
        questions.append(question);
        return path;
    });
}

FileNameAnswerer::~FileNameAnswerer()
{
    FileNameRunner::SetAnswerer({});
}

/*
 * Installs a lambda that logs each request and returns one fixed answer until the destructor
 * clears it.
 */
#include "FileNameAnswerer.h"

FileNameAnswerer::FileNameAnswerer(const QString &answer)
{
    // The lambda holds this, so it must not outlast the object.
    FileNameRunner::SetAnswerer([this, answer](const FileNameRunner::Request &request) {
        requests.append(request);
        return answer;
    });
}

FileNameAnswerer::~FileNameAnswerer()
{
    FileNameRunner::SetAnswerer({});
}

#include "widgets/FileNameRunner.h"

#include <QFileDialog>

namespace {
FileNameRunner::Answerer installedFileNameAnswerer;
} // namespace

QString FileNameRunner::SaveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    return Ask(Request{Purpose::Save, parent, caption, folder, filter});
}

QString FileNameRunner::OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                     const QString &filter)
{
    return Ask(Request{Purpose::Open, parent, caption, folder, filter});
}

void FileNameRunner::SetAnswerer(Answerer answerer)
{
    installedFileNameAnswerer = std::move(answerer);
}

QString FileNameRunner::Ask(const Request &request)
{
    if (const Answerer answerer = installedFileNameAnswerer)
        return answerer(request);
    if (request.purpose == Purpose::Save)
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.folder, request.filter);
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.folder, request.filter);
}

#include "widgets/FileNameRunner.h"

#include <QFileDialog>

namespace {

FileNameRunner::Answerer &InstalledAnswerer()
{
    static FileNameRunner::Answerer answerer;
    return answerer;
}

QString Ask(const FileNameRunner::Question &question)
{
    if (const FileNameRunner::Answerer &answerer = InstalledAnswerer())
        return answerer(question);
    if (question.kind == FileNameRunner::Kind::Save)
        return QFileDialog::getSaveFileName(question.parent, question.caption, question.folder, question.filter);
    return QFileDialog::getOpenFileName(question.parent, question.caption, question.folder, question.filter);
}

} // namespace

QString FileNameRunner::AskSaveName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return Ask(Question{Kind::Save, parent, caption, folder, filter});
}

QString FileNameRunner::AskOpenName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    return Ask(Question{Kind::Open, parent, caption, folder, filter});
}

void FileNameRunner::SetAnswerer(Answerer answerer)
{
    InstalledAnswerer() = std::move(answerer);
}

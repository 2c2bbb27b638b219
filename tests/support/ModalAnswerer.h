#pragma once

#include <QString>
#include <QVector>

#include <functional>

class QDialog;

// What one modal dialog showed and how it was answered.
struct ModalRecord
{
    QString dialog; // object name
    QString text;   // ModalRunner::DialogText
    int answer = 0;
};

// Answers every modal dialog the program runs (through ModalRunner) while the
// object lives, records what each showed, and puts normal running back when
// it goes. By default each dialog is closed with `answer`; a custom action
// may drive the dialog itself (click its buttons) and return the result for a
// dialog it leaves open.
class ModalAnswerer
{
public:
    using Action = std::function<int(QDialog *dialog)>;

    explicit ModalAnswerer(int answer = 0);
    explicit ModalAnswerer(Action action);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer &) = delete;
    ModalAnswerer &operator=(const ModalAnswerer &) = delete;

    const QVector<ModalRecord> &Records() const { return records; }

    // The dialogs a child process of the program reported into the file named
    // by VELTRANE_MODAL_REPORT (see ChildProcess); empty when there is none.
    static QVector<ModalRecord> ReadReport(const QString &reportPath);

private:
    QVector<ModalRecord> records;
};

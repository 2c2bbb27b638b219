#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;

// What every notice of the notice pattern has in common, checked on one
// notice. A failed check is the running test's failure; the caller returns
// when QTest::currentTestFailed() before it looks further.
namespace NoticeChecks {

// Makes the notice of that object name.
using Maker = std::unique_ptr<QDialog> (*)(const QString &notice);

// The form: the object name, 300 × 140, the notice window flags, the frame
// over the whole notice with the warning background, the frame's direct
// children in creation order, the message label's place, the close button
// at the top right and the confirm button (where there is one) below.
void Form(const QDialog *dialog, const QString &notice, const QString &frame, const QRect &label,
          const QStringList &children);

// The message, and the confirm button's text unless confirm is empty, in the
// language of the notice's construction and after a later switch to it.
void Texts(Maker make, const QString &notice, int language, const QString &message, const QString &confirm);

// Runs the notice modally and ends it with the button of that object name
// (empty: Escape): it closed itself and is gone from the screen.
void EndedBy(QDialog *dialog, const QString &button);

} // namespace NoticeChecks

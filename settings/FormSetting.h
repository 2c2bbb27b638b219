#pragma once

#include <QString>
#include <QWidget>

#include "settings/WiredModeText.h"

class QLabel;

// The settings page (stack index 6 of the device frame). For now only what
// the frame, the summary page and the notices need of it: the firmware
// versions and update marks it passes to the summary page, and the warning
// text it keeps in the current language.
class FormSetting : public QWidget
{
    Q_OBJECT

public:
    explicit FormSetting(QWidget *parent = nullptr);

public slots:
    void SlotAllLanguage(int index);
    // 0: versions read anew: update checks and version texts passed on;
    // 4: upgrade controls back to idle (the shell has none yet);
    // 6: version texts emptied.
    void SetVer(int mode);
    void SlotLabelTextB(const QString &version, const QString &flag);

private:
    QLabel *receiverVersionLabel; // label_5
    QLabel *mouseVersionLabel;    // label_7
};

#pragma once

#include "widgets/NoticeDialog.h"

#include "core/protocol/FlashDataMap.h"

#include <QString>
#include <memory>

class ProgramTimer;

namespace Ui {
class UpDataParam;
}

// The modal "please wait" notice that covers the refresh of the pages from
// the mouse. Its opener starts the timer and runs it modally; 2500 ms later
// onTimeupDestroy does the mode's work inside that modal loop and closes it:
//  - normal: waits for the sensor, lighting and button pages to acknowledge
//    the new image (or replays the cache when the handshake found no mouse),
//    and gives a device seen for the first time its cache file;
//  - reset (resetWait): waits for the acknowledgements of the image the mouse
//    sends after a reset, then holds 2000 ms more;
//  - import (importPending): reads importPath, checks it against the opened
//    model, writes it to the mouse and refreshes the pages; a mouse gone
//    meanwhile gets the offline notice, not the import's.
class UpDataParam : public NoticeDialog
{
    Q_OBJECT

public:
    explicit UpDataParam(QWidget *parent = nullptr);
    ~UpDataParam() override;

    // (Re)starts the 2500 ms single-shot timer.
    void StartWaitTimer();
    // The notice is not wanted any more: its wait ends without its work.
    void StopWaitTimer();

    // ConfigExportFile::Read against the selected device's model: 0
    // accepted, 1 unreadable (missing, damaged, without the tag, a short
    // image or a value the program never gives), 2 for another model (sensor
    // name, or a DPI level count of 0 or above DPIMaxGrade). *out is written
    // only when the result is 0.
    int ImportConfigFile(const QString &path, FlashDataMap *out);

    QString importPath;
    bool importPending = false;
    bool resetWait = false;

public slots:
    void SlotAllLanguage(int index);
    void onTimeupDestroy();

private:
    void RunResetWait();
    void RunImport();
    void EndImportWithDeviceGone();
    void ReplayCacheAfterMissedHandshake();
    void RunNormalWait();

    std::unique_ptr<Ui::UpDataParam> ui;
    ProgramTimer *waitTimer;
    QString picturePath;
};

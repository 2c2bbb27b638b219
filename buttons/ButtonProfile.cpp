// The button page's commands beside selection and assignment: the on-board
// profile, the release and wheel debounce, export and import of the whole
// configuration, and the 4K receiver's indication mode.

#include "buttons/Buttoninterface.h"
#include "buttons/ImportNoticeFlag.h"

#include "ui_Buttoninterface.h"

#include <QDialog>
#include <QSignalBlocker>

#include <memory>

#include "core/config/ConfigExportFile.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceSession.h"
#include "core/device/DeviceWriters.h"
#include "core/protocol/ImageFieldCodes.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/device/ReceiverLights.h"
#include "widgets/FileNameRunner.h"
#include "widgets/FileNotice.h"
#include "widgets/ModalRunner.h"

namespace {

const QString configFileFilter = QStringLiteral("File(*.bin)");
constexpr quint8 receiverIndicationMode = 1;

Buttoninterface::ImportNoticeMaker &ImportMaker()
{
    static Buttoninterface::ImportNoticeMaker maker;
    return maker;
}

} // namespace

void Buttoninterface::SetImportNoticeMaker(ImportNoticeMaker maker)
{
    ImportMaker() = std::move(maker);
}

void Buttoninterface::on_ProjectChoose_activated(int index)
{
    // While the page fills its widgets the mouse is taken as answering.
    if (OpenedDeviceOnline() || buttonPageUpdating) {
        SelectDeviceProfile(index);
        PostMsg::GetInstance()->EmitSigAddConfig(ui->ProjectChoose->currentText());
        return;
    }
    ui->ProjectChoose->setCurrentIndex(ui->ProjectChoose->pressIndex);
    ReportDeviceOffline();
}

void Buttoninterface::on_DebunceRelease_currentIndexChanged(int index)
{
    // A combo without a selection (a byte it has no item for) is no choice.
    if (!deviceWritesEnabled || index < 0)
        return;
    if (SetReleaseDebounce(index)) {
        releaseDebounceIndex = index;
        return;
    }
    const QSignalBlocker blocker(ui->DebunceRelease);
    ui->DebunceRelease->setCurrentIndex(releaseDebounceIndex);
}

void Buttoninterface::on_WheelDebunce_currentIndexChanged(int index)
{
    if (!deviceWritesEnabled || index < 0)
        return;
    if (SetWheelDebounce(wheelDebounceStepMs * (index + 1))) {
        wheelDebounceIndex = index;
        return;
    }
    const QSignalBlocker blocker(ui->WheelDebunce);
    ui->WheelDebunce->setCurrentIndex(wheelDebounceIndex);
}

void Buttoninterface::on_OutputData_clicked()
{
    const QString fileName = FileNameRunner::SaveFileName(this, QStringLiteral("FileSave"),
                                                          FileNameRunner::StartFolder(), configFileFilter);
    if (fileName.isEmpty())
        return;
    // A file that could not be written is left as it was, and the user told.
    if (ExportConfigFile(fileName, DeviceImageCopy()))
        return;
    FileNotice::ShowOver(this, FileNotice::Failure::ConfigNotExported, QPoint(noticeOffsetX, noticeOffsetY));
}

bool Buttoninterface::ExportConfigFile(const QString &fileName, const FlashDataMap &image) const
{
    return ConfigExportFile::Write(fileName, ProductModel::Selected().Sensor(), image);
}

void Buttoninterface::on_ImportData_clicked()
{
    if (!OpenedDeviceOnline()) {
        ReportDeviceOffline();
        return;
    }
    settingsBusy = true;
    const QString fileName =
        FileNameRunner::OpenFileName(this, QStringLiteral("SelectFile"), FileNameRunner::StartFolder(), configFileFilter);
    const ImportNoticeMaker &maker = ImportMaker();
    if (!fileName.isEmpty() && maker) {
        importNoticeActive = true;
        const std::unique_ptr<QDialog> notice(maker(fileName));
        PlaceNotice(notice.get());
        ModalRunner::Run(notice.get());
        importNoticeActive = false;
    }
    settingsBusy = false;
}

void Buttoninterface::on_pushButton_clicked()
{
    SendReceiverIndicationMode(receiverIndicationMode);
}

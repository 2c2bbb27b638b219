/*
 * Keeps the debounce drop-down, the mouse's setting and lastIndex in step. A changed index reaches
 * the handler through the slot that setupUi connects by name, whether the user or SetDebounce
 * changed it. The handler writes first, and only after an accepted write does it store and report
 * the index. SetDebounce works the other way round: it stores the index before it moves the box.
 */
#include "buttons/DebounceTime.h"

#include "ui_DebounceTime.h"

#include <QSignalBlocker>

#include "buttons/LessThree.h"
#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/PostMsg.h"
#include "widgets/ComboBoxStyle.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalRunner.h"

namespace {
constexpr int visibleItems = 5;
}

DebounceTime::DebounceTime(QWidget *parent) : QFrame(parent), ui(new Ui::DebounceTime)
{
    ui->setupUi(this);
    picturePath = AppPaths::PictureDir(QStringLiteral("Buttoninterface"));
    ApplyComboBoxStyle(ui->Debunce, QStringLiteral("Buttoninterface"));
    ui->Debunce->setMaxVisibleItems(visibleItems);
    // Blank until the page applies an image: the form's first item is no
    // value of the mouse.
    const QSignalBlocker blocker(ui->Debunce);
    ui->Debunce->setCurrentIndex(lastIndex);
}

DebounceTime::~DebounceTime() = default;

// lastIndex is set first so that a write refused inside the handler falls back to this index and
// not to the earlier one.
void DebounceTime::SetDebounce(int index)
{
    lastIndex = index;
    ui->Debunce->setCurrentIndex(index);
    // The box emits nothing when its index is unchanged, so the report can't be left to the
    // handler. After an accepted write the same text goes out twice.
    PostMsg::GetInstance()->EmitSigDebunce(ui->Debunce->currentText());
}

void DebounceTime::SetItemText(int i, const QString &suffix)
{
    ui->Debunce->setItemText(i, QString::number(i) + suffix);
}

void DebounceTime::SetReloadSource(ReloadSource source)
{
    reloadSource = source;
}

void DebounceTime::on_Debunce_currentIndexChanged(int index)
{
    if (!deviceWritesEnabled)
        return;
    if (buttonPageUpdating && reloadSource != ReloadSource::DeviceImage)
        return;
    // An image byte above 30 shows no item: the mouse keeps its value.
    if (index < 0)
        return;
    if (!SetDebounceTime(index)) {
        // Unblocked, putting the box back would run this handler again and try another write.
        const QSignalBlocker blocker(ui->Debunce);
        ui->Debunce->setCurrentIndex(lastIndex);
        return;
    }
    lastIndex = index;
    PostMsg::GetInstance()->EmitSigDebunce(ui->Debunce->currentText());
    // Index 7 still warns and 8 does not. A reload never opens the modal notice.
    if (index <= lastWarnedIndex && !buttonPageUpdating)
        ShowLessThree();
}

void DebounceTime::ShowLessThree()
{
    LessThree notice(nullptr);
    CentreOn(&notice, this, QPoint(noticeOffsetX, noticeOffsetY));
    ModalRunner::Run(&notice);
}

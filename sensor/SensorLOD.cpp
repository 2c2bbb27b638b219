/*
 * Keeps a combo box of lift-off distances in step with a LOD index whose row depends on whether
 * the list holds two or three entries. The row count is the only record of which list is present,
 * so the code reads it before translating between row and index. A choice made in the list goes to
 * SetLiftOffDistance; success is stored in lodIndex and announced through PostMsg, while a refusal
 * puts the list back on the row of lodIndex.
 */
#include "sensor/SensorLOD.h"

#include "ui_SensorLOD.h"

#include <QSignalBlocker>

#include "sensor/TipsIcon.h"
#include "widgets/ComboBoxStyle.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/PostMsg.h"
#include "core/product/ThemeColors.h"

namespace {

const int lod07Index = 2;
const int lodTipsIconY = 1;

// By LOD index.
QString LodText(int index)
{
    // Ordered by LOD index, not by row, and read without a bounds check: callers must pass 0 to 2.
    static const QString texts[] = {QStringLiteral("1mm"), QStringLiteral("2mm"), QStringLiteral("0.7mm")};
    return texts[index];
}

} // namespace

SensorLOD::SensorLOD(QWidget *parent) : QFrame(parent), ui(new Ui::SensorLOD)
{
    ui->setupUi(this);
    ui->label->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColors::Style(QStringLiteral("LabelColor"))));
    TipsIcon::ApplyStyle(ui->label_2);
    ApplyComboBoxStyle(ui->LOD, QStringLiteral("Sensor"));
}

SensorLOD::~SensorLOD()
{
}

void SensorLOD::SetTitle(const QString &text)
{
    ui->label->setText(text);
    TipsIcon::PlaceAfter(ui->label_2, ui->label, lodTipsIconY);
}

void SensorLOD::SetTips(const QString &text)
{
    ui->label_2->setToolTip(text);
}

// Changing the rows is no choice of the user's: nothing is written.
void SensorLOD::ShowLod07Item()
{
    if (ui->LOD->count() != 2)
        return;
    // Inserting above the current row shifts its number, which would otherwise emit
    // currentIndexChanged and reach the writing slot.
    const QSignalBlocker blocker(ui->LOD);
    ui->LOD->insertItem(0, LodText(lod07Index));
}

void SensorLOD::HideLod07Item()
{
    if (ui->LOD->count() != 3)
        return;
    const QSignalBlocker blocker(ui->LOD);
    ui->LOD->removeItem(0);
}

void SensorLOD::SetLodEnabled(bool enabled)
{
    ui->LOD->setEnabled(enabled);
}

// The row showing LOD index `index` in the present list; -1 when none does.
int SensorLOD::RowOf(int index) const
{
    if (index < 0 || index > lod07Index)
        return -1;
    // With three rows, index 2 is row 0, index 0 is row 1 and index 1 is row 2.
    if (ui->LOD->count() == 3)
        return index == lod07Index ? 0 : index + 1;
    return index == lod07Index ? -1 : index;
}

void SensorLOD::SetLod(int index)
{
    lodIndex = index;
    QString text;
    if (ui->LOD->count() == 3) {
        const int row = RowOf(index);
        if (row < 0)
            return;
        ui->LOD->setCurrentIndex(row);
        text = LodText(index);
    } else {
        ui->LOD->setCurrentIndex(index >= 0 && index < ui->LOD->count() ? index : -1);
        text = LodText(index == 0 ? 0 : 1);
    }
    PostMsg::GetInstance()->EmitSigAddLOD(text);
}

void SensorLOD::on_LOD_currentIndexChanged(int row)
{
    // SetLod's setCurrentIndex lands here too; sensorPageUpdating is what keeps a page fill from
    // being written back.
    if (!deviceWritesEnabled || sensorPageUpdating)
        return;
    if (row < 0 || row >= ui->LOD->count())
        return;
    // The reverse of RowOf: with three rows, row 0 gives index 2 (code 3) and row 1 gives index 0
    // (code 1).
    const int index = ui->LOD->count() == 3 ? (row == 0 ? lod07Index : row - 1) : row;
    if (SetLiftOffDistance(index + 1)) {
        lodIndex = index;
        PostMsg::GetInstance()->EmitSigAddLOD(LodText(index));
        return;
    }
    const int previousRow = RowOf(lodIndex);
    if (previousRow < 0)
        return;
    // Unblocked, going back would enter this slot again and start another write.
    const QSignalBlocker blocker(ui->LOD);
    ui->LOD->setCurrentIndex(previousRow);
}

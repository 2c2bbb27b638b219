// A button's default function, two ways: the one a deleted macro's buttons
// get back (the product data's KeyParam list of the model, through the
// button page) and the one the mouse leaves the factory with, and returns
// to on a factory reset (the simulated mouse's factory image). For every
// shipped model and every button the two are the same binding and the same
// key sequence.

#include "DeviceLinkState.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "OpenedButtonPage.h"
#include "OpenedMouseScope.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"

#include "buttons/Buttoninterface.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/protocol/FlashDataMap.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroFileWriters.h"
#include "core/macros/MacroNames.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/files/UserFolderTree.h"

#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <memory>

namespace {

constexpr int shippedCid = 7;
const char *const macroName = "Gone";

// The default world's two devices, its mouse of another model.
QByteArray WorldOfModel(int mid)
{
    return QStringLiteral(R"({"receivers": [{"id": "%1", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": %3,
                                             "mid": %4, "address": "5A1C3E"}],
                              "mice": [{"id": "%2", "cid": %3, "mid": %4, "vid": "3A1F", "pid": "0F10",
                                        "receiver": "%1"}]})")
        .arg(QLatin1String(OpenedMouseScope::receiverId), QLatin1String(OpenedMouseScope::mouseId))
        .arg(shippedCid)
        .arg(mid)
        .toUtf8();
}

FlashDataMap MouseImage()
{
    FlashDataMap image;
    const QByteArray flash = SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId);
    std::memcpy(static_cast<void *>(&image), flash.constData(), sizeof image);
    return image;
}

// A button's binding and key sequence as bytes.
QByteArray ButtonBytes(const FlashDataMap &image, int button)
{
    return QByteArray(reinterpret_cast<const char *>(&image.buttonBindings[button]), sizeof(ButtonBinding))
           + QByteArray(reinterpret_cast<const char *>(&image.keySequences[button]), sizeof(KeySequence));
}

// The same as text, without the key sequence's unused tail.
QString ButtonText(const QByteArray &bytes)
{
    QByteArray used = bytes;
    while (used.endsWith('\0'))
        used.chop(1);
    return QString::fromLatin1(bytes.left(int(sizeof(ButtonBinding))).toHex(' ') + " | "
                               + used.mid(int(sizeof(ButtonBinding))).toHex(' '));
}

} // namespace

class TestButtonDefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void deletedMacroGivesTheFactoryFunctionBack_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("mid");
        for (int i = 0; i < ProductModels::ModelTotal(); ++i) {
            const QString group = ProductModels::GroupName(i);
            QTest::newRow(qPrintable(group))
                << i << ConfigIniStore::GetInstance()->ReadValue(group, QStringLiteral("MID")).toInt();
        }
    }

    void deletedMacroGivesTheFactoryFunctionBack()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, mid);
        const ProgramGlobalsScope globals;
        const OpenedMouseScope mouse(WorldOfModel(mid));
        QVERIFY(mouse.Started());
        const FlashDataMap factory = MouseImage();
        DeviceAllInfo device = DeviceLinkState::Record(OpenedMouseScope::receiverId, 1, shippedCid, quint8(mid));
        device.driveIndex = driveIndex;
        DeviceLinkState::Select(device);
        DeviceLinkState::AllowWrites();
        UserFolderTree::Create();
        QVERIFY(WriteMacroFileLine(macroName, "3"));

        Buttoninterface page;
        // The page's Worker puts its placeholder path in place of the mouse's.
        DeviceLinkState::UsePath(SimWorldScope::Path(OpenedMouseScope::receiverId));
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
        page.SlotFormResetButton();
        QToolButton *macroButton = nullptr;
        const QWidget *macroButtons = FindNamed<QScrollArea>(&page, "scrollArea_7")->widget();
        for (QToolButton *button : macroButtons->findChildren<QToolButton *>()) {
            if (button->text() == macroName)
                macroButton = button;
        }
        QVERIFY(macroButton);
        // Every button gets the macro: the left click (button 0) from a
        // mouse that holds it, as a refresh labels it (the page refuses to
        // take the last left click), the others as the user's click gives it.
        const ModalAnswerer notices;
        for (const auto &row : buttonSelectorRows) {
            const int button = row.second;
            if (button == 0)
                continue;
            FindNamed<QToolButton>(&page, qPrintable(row.first))->setChecked(true);
            macroButton->setChecked(false);
            macroButton->click();
        }
        const FlashDataMap bound = MouseImage();
        QVERIFY(SetButtonMacro(0, ButtonBinding{uint8_t(FunctionMacro), 0, 3}, bound.macroRecords[1]));
        page.SlotUpDataButtonUIButton(DeviceImageCopy());
        for (int button = 0; button < ButtonSlots; ++button)
            QCOMPARE(int(MouseImage().buttonBindings[button].kind), int(FunctionMacro));

        PostMsg::GetInstance()->EmitSigDeleteMacroButton(LanguageText(macroTexts, 0, QStringLiteral("MacroSeond"))
                                                         + macroName);
        QCOMPARE(notices.Dialogs(), QStringList());

        const FlashDataMap restored = MouseImage();
        QStringList differing;
        for (int button = 0; button < ButtonSlots; ++button) {
            if (ButtonBytes(restored, button) != ButtonBytes(factory, button))
                differing << QStringLiteral("button %1: deleted %2; factory %3")
                                 .arg(button)
                                 .arg(ButtonText(ButtonBytes(restored, button)), ButtonText(ButtonBytes(factory, button)));
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestButtonDefaults)
#include "tst_buttondefaults.moc"

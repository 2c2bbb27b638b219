// The pages other than the sensor page, each filled from an image of
// arbitrary bytes through the slot the program calls after a dump:
//   byte 0     the page (the value modulo pageCount) and the model whose
//              product data the page reads (the value / pageCount); for
//              the macro page the button whose record it reads instead
//   the rest   the image, cut or padded with zeros to its 10,460 bytes
// The application (offscreen) and the pages are made once; the image is the
// device's own too, for the pages that read the device image beside the one
// they are given. Nothing is shown or painted.

#include "FuzzSupport.h"

#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>

#include <cstring>

#include "advanced/Advanced.h"
#include "buttons/Buttoninterface.h"
#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageLoader.h"
#include "core/macros/MacroNames.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"
#include "lighting/LampLight.h"
#include "macro/Macro.h"
#include "settings/FormSetting.h"

namespace {

enum Page { ButtonPage, MacroPage, LightingPage, SettingsPage, AdvancedPage, pageCount };

// The product data's models (Drive1 to Drive3).
constexpr int modelCount = 3;
// The light-off time travels to the settings page in these units.
constexpr int lightOffTimeFactor = 10;

struct Pages {
    Buttoninterface buttons;
    Macro macro;
    LampLight lighting;
    FormSetting settings;
    Advanced advanced;
};

Pages *pages = nullptr;

FlashDataMap ImageOf(const uint8_t *data, size_t size)
{
    FlashDataMap image;
    std::memset(&image, 0, sizeof image);
    std::memcpy(&image, data, qMin(size, sizeof image));
    return image;
}

// The macro files a refresh made, and the entries it added, go again: the
// next input starts from the same page.
void ForgetMacros()
{
    QDir folder(MacroNames::Folder());
    for (const QString &name : folder.entryList({QStringLiteral("*.ini")}, QDir::Files))
        folder.remove(name);
    for (QListWidget *list : pages->macro.findChildren<QListWidget *>())
        list->clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartWidgetApplication(argc, argv);
    // The pages need the languages and pictures the build puts beside the
    // program: the built program folder, which they only read.
    AppPaths::SetProgramDir(QStringLiteral(VELTRANE_BUILT_PROGRAM_DIR));
    if (!LanguageLoader().LoadLanguageData())
        qFatal("The program folder's language files did not load");
    UserFolderTree::Create();
    pages = new Pages;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int page = data[0] % pageCount;
    DeviceAllInfo device = SelectedDevice();
    device.driveIndex = data[0] / pageCount % modelCount;
    SetSelectedDevice(device);
    const FlashDataMap image = ImageOf(data + 1, size - 1);
    ImageLock().Image() = image;
    // Each page on its own: what a refresh tells the other pages through
    // the hub (the macro page's new entries, the button page's macros) is
    // their own case, and would make every run several pages' work.
    const QSignalBlocker pageOnly(PostMsg::GetInstance());

    switch (page) {
    case ButtonPage:
        pages->buttons.SlotUpDataButtonUIButton(image);
        ForgetMacros();
        break;
    case MacroPage:
        pages->macro.SlotButtonToMacro(image, data[0] / pageCount % ButtonSlots);
        ForgetMacros();
        break;
    case LightingPage:
        pages->lighting.SlotUpDataLightUILight(image);
        break;
    case SettingsPage:
        pages->settings.SlotLightToFrom(image.lightOffTime * lightOffTimeFactor);
        pages->settings.SlotForm();
        break;
    case AdvancedPage:
        pages->advanced.SlotUpDataSenSorUISensor(image);
        pages->advanced.SlotForm();
        break;
    default:
        break;
    }
    return 0;
}

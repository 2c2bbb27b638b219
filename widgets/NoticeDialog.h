#pragma once

#include "core/device/HubConnect.h"
#include "core/language/LanguageText.h"

#include <QDialog>
#include <QStringList>

// The pictures a notice's confirm buttons wear. The offline notice spells
// them "ConFirm"; the program folder holds both spellings.
enum class ConfirmPictures { Confirm, ConFirm };

// Which widgets of a notice's form take which part of the common look, by
// object name. A name the form lacks is passed over.
struct NoticeLook
{
    explicit NoticeLook(const QString &frame, const QStringList &confirmButtons = {},
                        ConfirmPictures confirmPictures = ConfirmPictures::Confirm)
        : frame(frame), confirmButtons(confirmButtons), confirmPictures(confirmPictures)
    {
    }

    // Background "BackGround.png", centred, no border.
    QString frame;
    // Text colour Option/LabelColor.
    QStringList labels = {QStringLiteral("label")};
    // The message: its text keeps NoticeDialog::textMargin clear of the
    // notice's left and right sides.
    QString message = QStringLiteral("label");
    // "Close.png", "CloseHover.png" while hovered, "CloseClick.png" while pressed.
    QString closeButton = QStringLiteral("CloseButton");
    // Text colour Option/ButtonColor, border image "Confirm.png",
    // "ConfirmClick.png" while pressed (or the "ConFirm" spelling).
    QStringList confirmButtons;
    ConfirmPictures confirmPictures = ConfirmPictures::Confirm;
};

// The base of every small modal notice of the program: a frameless dialog of
// fixed size from a designer form, pictures from Picture/WarningDialog/,
// theme colours, texts from the language tables, fonts scaled by
// 96 / logical DPI.
//
// A notice's constructor sets up its form (the name-based slots
// on_<object>_clicked connect there) and then calls SetUpNotice with its look
// and its SlotAllLanguage. Its opener builds it without parent on the stack,
// places it, runs it with ModalRunner::Run and reads its answer member, if
// it has one, after the run; the result of the run itself means nothing.
class NoticeDialog : public QDialog
{
    Q_OBJECT

public:
    // The flags every notice replaces its own by: Qt::SubWindow,
    // Qt::BypassWindowManagerHint, Qt::FramelessWindowHint,
    // Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint (0x6C12). Built
    // without parent, a notice is a top-level window without frame or title.
    // The one place to change them, should a desktop give a window that
    // bypasses its window manager no keyboard focus.
    static Qt::WindowFlags WindowFlags();

    // The room between a notice's message and its left and right sides.
    static constexpr int textMargin = 20;

    // Sets the style sheets of look's widgets, found by name under notice,
    // and keeps the message's text textMargin clear of the notice's sides;
    // called once the form is set up, so that notice has its size.
    static void ApplyLook(QWidget *notice, const NoticeLook &look);

protected:
    explicit NoticeDialog(QWidget *parent);

    // Every step after the form, in order: window flags, look, language
    // (slotAllLanguage connected to SigAllLanguage and called with the
    // current languageIndex), fonts.
    template <class Notice>
    void SetUpNotice(const NoticeLook &look, void (Notice::*slotAllLanguage)(int));

    // The steps one by one, for a notice that departs from the order.
    void ApplyWindowFlags();
    template <class Notice>
    void FollowAllLanguage(void (Notice::*slotAllLanguage)(int));
    // Every widget's font times 96 / logical DPI, the notice first.
    void ScaleFonts();
};

template <class Notice>
void NoticeDialog::SetUpNotice(const NoticeLook &look, void (Notice::*slotAllLanguage)(int))
{
    ApplyWindowFlags();
    ApplyLook(this, look);
    FollowAllLanguage(slotAllLanguage);
    ScaleFonts();
}

template <class Notice>
void NoticeDialog::FollowAllLanguage(void (Notice::*slotAllLanguage)(int))
{
    Notice *notice = static_cast<Notice *>(this);
    ConnectHub(&PostMsg::SigAllLanguage, notice, slotAllLanguage);
    (notice->*slotAllLanguage)(languageIndex);
}

#pragma once

#include <QFrame>
#include <QPoint>
#include <QString>

#include <memory>

namespace Ui {
class DebounceTime;
}

// The button debounce choice of the button page: one drop-down of 0 to 30 ms
// (index n is n ms). A choice is written to the mouse (a refused one puts the
// box back), reported to the summary page through SigDebunce, and a time of
// 7 ms or less warns with the LessThree notice.
//
// The box is blank until the page applies an image, which it shows through
// SetDebounce; the page gives the item texts of a language through
// SetItemText. While the page fills its widgets
// (buttonPageUpdating), a changed index is written back only when the page
// applies the device's own image (SetReloadSource): a cached image or the
// defaults are not the mouse's, and writing them would overwrite its value.
class DebounceTime : public QFrame
{
    Q_OBJECT

public:
    enum class ReloadSource {
        DeviceImage, // deviceImage itself: a full dump of the mouse or an import
        Other,       // a cached image or the defaults
    };

    // Where the page places LessThree, from the frame's centre.
    static constexpr int noticeOffsetX = -409;
    static constexpr int noticeOffsetY = -202;
    static constexpr int lastWarnedIndex = 7;

    explicit DebounceTime(QWidget *parent = nullptr);
    ~DebounceTime() override;

    // Remembers index, shows it (the change handler runs when it differs)
    // and reports the shown text through SigDebunce.
    void SetDebounce(int index);
    // Item i reads i followed by suffix.
    void SetItemText(int i, const QString &suffix);
    void SetReloadSource(ReloadSource source);

    int LastIndex() const { return lastIndex; }

public slots:
    void on_Debunce_currentIndexChanged(int index);

private:
    void ShowLessThree();

    std::unique_ptr<Ui::DebounceTime> ui;
    QString picturePath;
    // The index the mouse holds as far as the page knows, -1 (the box blank)
    // before the first image; a refused write falls back to it.
    int lastIndex = -1;
    ReloadSource reloadSource = ReloadSource::Other;
};

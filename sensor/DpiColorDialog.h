#pragma once

#include <QColorDialog>

class QLabel;

// The colour dialog of both DPI editors: the stock colour picker in the
// theme's colours, with a title bar of its own (the program's frames have
// none from a window manager, and a bare X server draws none), centred on
// its editor's window each time it opens. Never modal; an accepted colour
// comes through colorSelected. It closes when its editor goes out of sight
// (another page, the device list, the tray): what it would colour is no
// longer shown.
class DpiColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit DpiColorDialog(QWidget *editor);

    // Shows the dialog on the colour it edits, whatever was picked in it
    // before.
    void OpenOn(const QColor &colour);
    // While open, the colour of the level it now edits, in place of what was
    // picked in it; closed, nothing.
    void Follow(const QColor &colour);

    // The text of the title bar, also the window title.
    QLabel *TitleLabel() const { return titleLabel; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void SlotAllLanguage(int index);

private:
    void AddTitleBar();
    void ApplyTheme();

    QLabel *titleLabel = nullptr;
};

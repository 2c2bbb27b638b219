#pragma once

#include <QColorDialog>

class QLabel;

// The colour dialog of both DPI editors: the stock colour picker in the
// theme's colours, with a title bar of its own (the program's frames have
// none from a window manager, and a bare X server draws none), centred on
// its editor's window each time it opens. Never modal; an accepted colour
// comes through colorSelected.
class DpiColorDialog : public QColorDialog
{
    Q_OBJECT

public:
    explicit DpiColorDialog(QWidget *editor);

    // Shows the dialog on the colour it edits, whatever was picked in it
    // before.
    void OpenOn(const QColor &colour);

    // The text of the title bar, also the window title.
    QLabel *TitleLabel() const { return titleLabel; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void SlotAllLanguage(int index);

private:
    void AddTitleBar();
    void ApplyTheme();

    QLabel *titleLabel = nullptr;
};

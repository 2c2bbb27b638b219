#pragma once

#include <QDialog>

#include <memory>

class QButtonGroup;

namespace Ui {
class InputPicB;
}

// The picture-screen panel in its second layout, without any device
// traffic. The settings page keeps one, unshown.
class InputPicB : public QDialog
{
    Q_OBJECT

public:
    explicit InputPicB(QWidget *parent = nullptr);
    ~InputPicB() override;

public slots:
    void SlotAllLanguage(int) {}

private slots:
    void on_CloseButton_clicked();

private:
    std::unique_ptr<Ui::InputPicB> ui;
    QButtonGroup *pictureButtons;
};

#pragma once

#include <QWidget>

// The advanced page (stack index 5 of the device frame). For now only what
// the frame needs of it: the slot its page button announces itself to.
class Advanced : public QWidget
{
    Q_OBJECT

public:
    explicit Advanced(QWidget *parent = nullptr);

public slots:
    // Arranges the page's feature frames; the frame sends 0 on each opening.
    void SetPos(int position);
};

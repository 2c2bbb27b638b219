#pragma once

class MyConmboBox;
class QMenu;
class QComboBox;
class QString;
class QStringList;

// The drop-down look every page shares: theme colours of Config.ini, the
// box pictures of Picture/<pictureFolder>/, and a list view of its own so
// that hovered and selected items take the selection colour.
void ApplyComboBoxStyle(QComboBox *box, const QString &pictureFolder);

// The same look for a box that gets its list view when it first opens, not
// now: laying a list out measures every item, which for items in another
// script loads that script's fonts, though the closed box draws only one.
void ApplyComboBoxStyleListLater(MyConmboBox *box, const QString &pictureFolder);

// A pop-up menu in the open lists' look: their ground, text, edge and
// selection colours.
void ApplyDropDownMenuStyle(QMenu *menu);

// The pictures each folder given to ApplyComboBoxStyle must hold: box,
// arrow, open arrow, list background.
const QStringList &ComboBoxPictureNames();

#pragma once

class QComboBox;

// The sensor page's drop-down look: theme colours of Config.ini, pictures of
// Picture/Sensor/, and a list view of its own so that hovered and selected
// items take the selection colour.
void ApplySensorComboStyle(QComboBox *box);

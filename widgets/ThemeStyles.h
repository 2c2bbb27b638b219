#pragma once

#include <QString>

// Style sheets several pages share, in the theme colours of Config.ini.
// Pictures come as url(...) texts (Pictures::Url) so that each page names
// its own.

// A label in LabelColor.
QString LabelStyle();

// A check box in LabelColor whose indicator shows checkedUrl and uncheckedUrl.
QString CheckBoxStyle(const QString &checkedUrl, const QString &uncheckedUrl);

#pragma once

#include <QString>

// Every picture of the program is reached through these, with the page folder
// and the file name written as literals wherever the name is fixed:
//   Pictures::Path("WarningDialog", "Confirm.png")
// A test scans the sources for these calls and checks that each picture is in
// the generated Picture tree; names composed at run time are listed there.
namespace Pictures {

// <program folder>/Picture/<page>/<name>
QString Path(const QString &page, const QString &name);

// "url(" + Path + ")", for style sheets.
QString Url(const QString &page, const QString &name);

} // namespace Pictures

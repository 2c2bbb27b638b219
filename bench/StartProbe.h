#pragma once

// The start-up probe of the bench builds (never linked into the shipped
// program): the moment main() began, and at the first paint of a widget of
// the watched class one line on standard output,
//   first-paint <ns since main began> <resident kB> <private dirty kB>
// after which the application quits.
namespace StartProbe {

void MainEntered();

// Installs the watch on the application; call once it exists.
void QuitAtFirstPaint(const char *className);

} // namespace StartProbe

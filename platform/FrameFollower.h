#pragma once

// Keeps the application's idea of where its top-level windows stand true
// under a reparenting X11 window manager.
//
// Such a manager puts each window into a frame of its own and then moves the
// frame. Qt learns a window's screen position only from the window's own
// configure notifications; a manager that reparents the window into a frame
// still at (0, 0) and then moves the frame to where the window asked to
// stand sends the window nothing, since it stands where it asked. Qt, having
// asked the server between the two steps, then holds (0, 0) until the window
// is moved again, and every list and dialog placed from the window opens
// displaced by the window's true position.
//
// The follower watches the frames (and the windows between a frame and the
// window) of every top-level window of the application that a manager
// reparents, and whenever one is reparented or its frame moves it checks
// where the server shows the window; when Qt holds another place, the window
// is told its place as the manager should have told it, by the synthetic
// configure notification Qt takes as given. A manager started, stopped or
// replaced while windows are shown is followed the same way.
//
// Only on the xcb platform, through a connection of its own to the display
// the application uses (DISPLAY, or the -display argument the desktop probe
// saw); elsewhere, and with no manager, it does nothing.
namespace FrameFollower {

// Starts following, once per process; a later call does nothing. Needs the
// application object. GUI thread.
void Start();

} // namespace FrameFollower

#pragma once
// Where the keyboard goes when a window closes: back to the window it came
// from. A window manager does it; without one nothing does, and the typing
// would go nowhere (the X input focus falls to the root window).
class QWidget;

namespace zov {

// Once the window that held the keyboard has closed, the window it came
// from takes the keyboard back, its own field again, unless another window
// took it meanwhile. MontrerModal, the screen and record windows and the
// preview call it as they close.
void RendreClavierA(QWidget* origine);
// The window a window that opens comes from: the active one, else (the
// keyboard lost between two windows, a chooser then its dialog) the window
// of its parent, else the program's first visible window.
QWidget* FenetreDOrigine(const QWidget* fenetre);

} // namespace zov

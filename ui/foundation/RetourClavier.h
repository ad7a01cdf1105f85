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

} // namespace zov

#pragma once

class QWidget;

// On a Wayland compositor, keeps a fixed-size window out of the maximised state, which it could
// not fill; any maximise its title bar asks for is withdrawn before the compositor answers.
// Elsewhere it does nothing: X window managers take the missing maximise button hint as it is.
void refuseMaximisedState(QWidget& window);

#pragma once

class QApplication;

// The one font and style every window uses. The windows' places and sizes are fixed, so the
// captions fit them only with a font of known metrics.
void applyProgramLook(QApplication& application);

/*
 * Gives derived windows a virtual destructor, so they can be deleted through this base.
 */
#include "OCWindow.h"

OCWindow::OCWindow() {}
OCWindow::~OCWindow() {}

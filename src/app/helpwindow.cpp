/*
 * Defines the help call with an empty body, opening no window.
 */
#include "app/helpwindow.h"

void showHelp(QWidget*) {}

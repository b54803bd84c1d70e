// The program's help window.
#pragma once

class QWidget;

// Opens the help on its contents, beside the main window.
void showHelp(QWidget* mainWindow);

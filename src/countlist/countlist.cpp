/*
 * The dialog pointer starts null, and the constructor only parents the dialog to owner.
 */
#include "countlist/countlist.h"

TfmCountList* fmCountList = nullptr;

TfmCountList::TfmCountList(QWidget* owner) : QDialog(owner) {}

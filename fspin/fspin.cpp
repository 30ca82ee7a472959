/*
 * Constructs the edit by handing its parent on to QLineEdit.
 */
#include "fspin/fspin.h"

TFSpinEdit::TFSpinEdit(QWidget *parent) : QLineEdit(parent) {}

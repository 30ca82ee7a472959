#include "app/gmpview.h"

TGMPView::TGMPView(QWidget *parent) : QWidget(parent) {}

// Floating-point spin edit: a line edit holding one single-precision number,
// with up and down arrow buttons at its right edge.
#pragma once

#include <QLineEdit>

class TFSpinEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFSpinEdit(QWidget *parent = nullptr);
};

// Qt widget that shows the frames the view presents.
#pragma once

#include <QWidget>

class TGMPView : public QWidget
{
    Q_OBJECT
public:
    explicit TGMPView(QWidget *parent = nullptr);
};

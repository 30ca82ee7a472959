// Kvelmar: standing waves on a string and on two membranes, in 3D.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/foform.h"
#include "app/glyphs.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvelmar"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kvelmar"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(MakeProgramIcon())));

    // The mesh files and the help file lie beside the program.
    TFoForm FoForm(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    FoForm.show();
    FoForm.activateWindow(); // also where no window manager hands out the focus
    return app.exec();
}

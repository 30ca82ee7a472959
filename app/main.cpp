#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kvelmar");
    QMessageBox::information(nullptr, "Kvelmar", "A főablak még nem készült el.");
    return 0;
}

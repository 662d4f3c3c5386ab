#include "app/KorvanstellApp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    KorvanstellApp app(application);
    return app.run();
}

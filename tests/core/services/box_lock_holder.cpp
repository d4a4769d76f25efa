// Opens a box in its own process and holds it until its standard input closes.
// Usage: box_lock_holder FOLDER NAME. Prints "open" once the box is open, or "failed: <reason>" and exits 1.
#include "core/services/box.h"
#include "core/services/box_error.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QCoro::Task<void> openBox(QString folder, QString name, std::shared_ptr<Box> *out, QString *error) {
    try {
        BoxOpenOptions options;
        options.directory = folder;
        *out = co_await Boxes::open(name, options);
    } catch (const BoxError &e) {
        *error = e.message();
    }
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    std::shared_ptr<Box> box;
    QString error;
    openBox(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &box, &error);  // completes at once
    if (!box) {
        std::printf("failed: %s\n", qPrintable(error));
        std::fflush(stdout);
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    QCoro::waitFor(box->close());
    return 0;
}

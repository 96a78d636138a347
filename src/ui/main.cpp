// korvan-stm: the desktop program. An optional project file given on the command
// line (or dropped on the window later) is opened and calculated.

#include <QApplication>
#include <QStringList>
#include <string>

#include "ui/KVDialogs.h"
#include "ui/MainUnit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korvan STM");
  QGuiApplication::setDesktopFileName("korvan-stm");
  kv::TQtDialogs dialogs;
  kv::TMainForm form(dialogs);
  form.show();
  // Qt has taken its own options out of the arguments by now.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    const std::string path = arguments.at(1).toStdString();
    form.RunCommand([&] { form.OpenProjectFile(path); });
  }
  return QApplication::exec();
}

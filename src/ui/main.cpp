// korvan-stm: the desktop program. An optional project file given on the command
// line (or dropped on the window later) is opened and calculated.

#include <QApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <string>

#include "platform/System.h"
#include "ui/KVDialogs.h"
#include "ui/MainUnit.h"
#include "wordserver/WordServer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A save past the file size limit fails with a message instead of ending the program.
  kv::IgnoreFileSizeLimitSignal();
  QApplication::setApplicationName(kv::kProgramName);
  QGuiApplication::setDesktopFileName("korvan-stm");
  // The program speaks Croatian, so Qt's own dialogs do too where the translation
  // is installed; without it they stay in English.
  QTranslator dialogTexts;
  if (dialogTexts.load("qtbase_hr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&dialogTexts);
  // The built-in word processor writes the Word report where no other is registered.
  kv::RegisterBuiltInWordServer();
  kv::TQtDialogs dialogs;
  kv::TMainForm form(dialogs);
  form.show();
  // Qt has taken its own options out of the arguments by now.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) {
    const std::string path = arguments.at(1).toStdString();
    form.RunCommand([&] { form.OpenProjectFile(path); });
  }
  const int status = QApplication::exec();
  kv::RemoveProgramTempFiles();
  return status;
}

// The window's conversations with the user: file dialogs, the one-line input dialog
// and message boxes, behind one small interface so that tests answer them without a
// person. The program uses Qt's dialogs (TQtDialogs). Texts are UTF-8.
#pragma once

#include <string>

class QWidget;

namespace kv {

// Icon and buttons of a message box: Error and Warning with OK, Question with Yes and
// No ("Da", "Ne"), QuestionWithCancel with Yes, No and Cancel ("Da", "Ne", "Odustani").
// Closing a question box answers No, or Cancel where it has that button.
enum class TMessageKind { Error, Warning, Question, QuestionWithCancel };
enum class TMessageAnswer { Ok, Yes, No, Cancel };

class TDialogs {
 public:
  virtual ~TDialogs() = default;

  // Filters are written "Description (*.ext)|*.ext|Other (*.*)|*.*": pairs of a
  // description and its pattern. Each file dialog returns false when cancelled.
  // Open dialog; FileName receives the chosen path.
  virtual bool OpenFileName(QWidget* Owner, const std::string& Filter, std::string& FileName) = 0;
  // Save dialog proposing FileName (a name or a path, may be empty); the chosen path
  // receives DefaultExt when typed without an extension, and an existing file is
  // replaced only after the user confirmed it.
  virtual bool SaveFileName(QWidget* Owner, const std::string& Filter, const std::string& DefaultExt,
                            std::string& FileName) = 0;
  // One-line input proposing Value; false when cancelled, else Value is the answer.
  virtual bool InputQuery(QWidget* Owner, const std::string& Caption, const std::string& Prompt,
                          std::string& Value) = 0;
  virtual TMessageAnswer MessageBox(QWidget* Owner, const std::string& Caption, const std::string& Text,
                                    TMessageKind Kind) = 0;
};

// The platform's dialogs.
class TQtDialogs final : public TDialogs {
 public:
  bool OpenFileName(QWidget* Owner, const std::string& Filter, std::string& FileName) override;
  bool SaveFileName(QWidget* Owner, const std::string& Filter, const std::string& DefaultExt,
                    std::string& FileName) override;
  bool InputQuery(QWidget* Owner, const std::string& Caption, const std::string& Prompt,
                  std::string& Value) override;
  TMessageAnswer MessageBox(QWidget* Owner, const std::string& Caption, const std::string& Text,
                            TMessageKind Kind) override;
};

}  // namespace kv

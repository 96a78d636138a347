// The main window under test: scripted dialogs that answer in place of a person and
// record what was asked, and a fixture that shows the window on the offscreen
// platform with verbs for typing, clicking and pointing at dimensions.
#pragma once

// Pointer events go through the window system, as a real pointer's do (enter and
// leave included), rather than straight to one widget.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest/QtTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/KVControls.h"
#include "ui/KVDialogs.h"
#include "ui/MainUnit.h"

namespace kv::test {

enum class TAskedKind { Open, Save, Input, Error, Warning, Question, QuestionWithCancel };

// One dialog the window showed.
struct TAsked {
  TAskedKind Kind;
  std::string Text;  // message or prompt
  std::string Caption;
  std::string Filter;
  std::string DefaultExt;
  std::string Proposed;  // file name or value
};

// Answers the window's dialogs from a queue: a file name or a text for the file and
// input dialogs, Yes, No or Cancel for a question (error and warning boxes need none).
// An empty answer cancels a file or input dialog and says No to a question. A dialog
// without a queued answer fails the test.
class TScriptedDialogs : public TDialogs {
 public:
  std::deque<std::optional<std::string>> Answers;
  std::vector<TAsked> Asked;

  void Answer(const std::string& Text) { Answers.emplace_back(Text); }
  void Cancel() { Answers.emplace_back(std::nullopt); }
  void Yes() { Answer("Yes"); }
  void No() { Cancel(); }
  // "Odustani" of a question that offers it.
  void CancelQuestion() { Answer("Cancel"); }
  // The boxes of one kind shown so far.
  std::vector<std::string> Boxes(TAskedKind Kind) const;

  bool OpenFileName(QWidget*, const std::string& Filter, std::string& FileName) override;
  bool SaveFileName(QWidget*, const std::string& Filter, const std::string& DefaultExt,
                    std::string& FileName) override;
  bool InputQuery(QWidget*, const std::string& Caption, const std::string& Prompt,
                  std::string& Value) override;
  TMessageAnswer MessageBox(QWidget*, const std::string& Caption, const std::string& Text,
                            TMessageKind Kind) override;

 private:
  std::optional<std::string> Next(const std::string& Question);
  // Records a file or input dialog and answers it into Value; false when cancelled.
  bool Ask(const TAsked& Dialog, const std::string& Question, std::string& Value);
};

class TWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window's controls, as the user reaches them.
  const TMainFormControls& Ui() const { return Form->Controls(); }
  // Puts a window of its own in place of the fixture's and shows it.
  void ShowForm(std::unique_ptr<TMainForm> Window);
  // Replaces the text of an edit as a user types it.
  void Type(QLineEdit* Edit, const std::string& Text);
  // Clicks a button, scrolled into view first when the panel hides it.
  void Click(QAbstractButton* Button);
  // The status line without its two leading blanks.
  std::string Status() const;
  // A pixel of the box inside the text of the editable dimension DimId as the box's
  // view shows it, and the pixels of that text in the box that lie furthest apart.
  QPoint PointOn(const TDrawingBox& Box, TDimId DimId) const;
  std::vector<QPoint> PointsOn(const TDrawingBox& Box, TDimId DimId) const;
  // A turn of the wheel over Widget at Pos, sent to Widget alone: Delta in eighths of a
  // degree (120 a notch), up or away from the user positive.
  void TurnWheel(QWidget& Widget, const QPoint& Pos, int Delta,
                 Qt::KeyboardModifiers Modifiers = Qt::NoModifier);
  void MoveTo(TDrawingBox& Box, const QPoint& Pos);
  void Press(TDrawingBox& Box, Qt::MouseButton Button, const QPoint& Pos);
  // A path in the test's own folder.
  std::string PathOf(const std::string& Name) const;

  TScriptedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
  std::filesystem::path Folder;
  std::vector<std::string> OpenedDocuments;

 private:
  std::optional<std::string> SavedTmpDir;
};

// Counts the paint events of a widget from its creation, once pending work has run.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget& Watched);
  int Count();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  int Paints = 0;
};

// The whole content of a file, empty when it cannot be read.
std::string FileText(const std::string& Path);
void WriteText(const std::string& Path, const std::string& Text);

}  // namespace kv::test

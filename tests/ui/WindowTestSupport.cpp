// Scripted dialogs and the window fixture.

#include "WindowTestSupport.h"

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "canvas/KVCanvas.h"
#include "platform/SafeFile.h"
#include "platform/System.h"

namespace kv::test {

// The texts of every recorded dialog of one kind, in the order they were shown.
std::vector<std::string> TScriptedDialogs::Boxes(TAskedKind Kind) const {
  std::vector<std::string> texts;
  for (const TAsked& asked : Asked)
    if (asked.Kind == Kind) texts.push_back(asked.Text);
  return texts;
}

// An empty queue records a non-fatal failure and returns no answer, so the window sees a cancel or
// a No and the test runs on to report more.
std::optional<std::string> TScriptedDialogs::Next(const std::string& Question) {
  if (Answers.empty()) {
    ADD_FAILURE() << "a dialog nobody expected: " << Question;
    return std::nullopt;
  }
  std::optional<std::string> answer = Answers.front();
  Answers.pop_front();
  return answer;
}

bool TScriptedDialogs::Ask(const TAsked& Dialog, const std::string& Question, std::string& Value) {
  // The dialog is recorded before it is answered, so Asked holds it even when no answer was
  // queued.
  Asked.push_back(Dialog);
  const std::optional<std::string> answer = Next(Question);
  // A cancelled dialog leaves Value as it was.
  if (!answer) return false;
  Value = *answer;
  return true;
}

bool TScriptedDialogs::OpenFileName(QWidget*, const std::string& Filter, std::string& FileName) {
  return Ask({TAskedKind::Open, "", "", Filter, "", ""}, "open " + Filter, FileName);
}

bool TScriptedDialogs::SaveFileName(QWidget*, const std::string& Filter, const std::string& DefaultExt,
                                    std::string& FileName) {
  // FileName holds the window's proposed name on entry. It is recorded as Proposed and then
  // replaced by the queued answer.
  return Ask({TAskedKind::Save, "", "", Filter, DefaultExt, FileName}, "save " + FileName, FileName);
}

bool TScriptedDialogs::InputQuery(QWidget*, const std::string& Caption, const std::string& Prompt,
                                  std::string& Value) {
  return Ask({TAskedKind::Input, Prompt, Caption, "", "", Value}, Prompt, Value);
}

// Error and warning boxes are recorded and answered Ok without taking from the queue. A question
// takes one answer: none means No, "Cancel" means Cancel, and any other text means Yes.
TMessageAnswer TScriptedDialogs::MessageBox(QWidget*, const std::string& Caption, const std::string& Text,
                                            TMessageKind Kind) {
  const TAskedKind kind = Kind == TMessageKind::Error                ? TAskedKind::Error
                          : Kind == TMessageKind::Warning            ? TAskedKind::Warning
                          : Kind == TMessageKind::QuestionWithCancel ? TAskedKind::QuestionWithCancel
                                                                     : TAskedKind::Question;
  Asked.push_back({kind, Text, Caption, "", "", ""});
  if (kind == TAskedKind::Error || kind == TAskedKind::Warning) return TMessageAnswer::Ok;
  const std::optional<std::string> answer = Next(Text);
  if (!answer) return TMessageAnswer::No;
  if (*answer == "Cancel") {
    // A Cancel queued for a question without that button fails the test but is still returned.
    EXPECT_EQ(kind, TAskedKind::QuestionWithCancel) << "no Cancel to press: " << Text;
    return TMessageAnswer::Cancel;
  }
  return TMessageAnswer::Yes;
}

TPaintCounter::TPaintCounter(QWidget& Watched) {
  // Pending events run before the filter is installed, so paints from earlier work are not
  // counted.
  QCoreApplication::processEvents();
  Watched.installEventFilter(this);
}

int TPaintCounter::Count() {
  // Flushing events first counts paints that were only queued so far.
  QCoreApplication::processEvents();
  return Paints;
}

bool TPaintCounter::eventFilter(QObject*, QEvent* Event) {
  if (Event->type() == QEvent::Paint) ++Paints;
  // Returning false lets every paint reach the widget.
  return false;
}

// mkdtemp makes a folder no other test shares. TMPDIR points into it, with the old value kept to
// restore. The document opener records each path and reports success instead of opening anything.
void TWindowTest::SetUp() {
  char pattern[] = "/tmp/kv_window_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  Folder = pattern;
  // The report's working folder lies under the temporary folder where the session has no
  // runtime folder: keep it in ours.
  if (const char* tmp = std::getenv("TMPDIR")) SavedTmpDir = tmp;
  setenv("TMPDIR", Folder.c_str(), 1);
  SetDocumentOpener([this](const std::string& Path, std::string&) {
    OpenedDocuments.push_back(Path);
    return true;
  });
  ShowForm(std::make_unique<TMainForm>(Dialogs));
}

void TWindowTest::ShowForm(std::unique_ptr<TMainForm> Window) {
  Form = std::move(Window);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
}

// The window goes first so that nothing it owns outlives the removal of the temporary files. Then
// the opener and TMPDIR are restored and the folder is removed, with errors ignored. Answers left
// in the queue mean the window asked fewer dialogs than the test expected.
void TWindowTest::TearDown() {
  Form.reset();
  // As the program does at its end; the next test gets a folder of its own.
  RemoveProgramTempFiles();
  SetDocumentOpener(nullptr);
  if (SavedTmpDir)
    setenv("TMPDIR", SavedTmpDir->c_str(), 1);
  else
    unsetenv("TMPDIR");
  std::error_code ec;
  std::filesystem::remove_all(Folder, ec);
  EXPECT_TRUE(Dialogs.Answers.empty()) << "answers left unused";
}

void TWindowTest::Type(QLineEdit* Edit, const std::string& Text) {
  // Selecting everything first makes the typed text replace the edit's content; an empty text
  // deletes the selection.
  Edit->selectAll();
  const QString text = QString::fromStdString(Text);
  // Only bytes 1 to 126 count as ASCII. char is signed here, so UTF-8 bytes of other letters are
  // negative and fall outside.
  const bool ascii = std::all_of(Text.begin(), Text.end(), [](char Ch) { return Ch > 0 && Ch < 127; });
  if (Text.empty())
    QTest::keyClick(Edit, Qt::Key_Delete);
  else if (ascii)
    QTest::keyClicks(Edit, text);
  else  // keys exist for ASCII only; other letters arrive as from an input method
    Edit->insert(text);
}

void TWindowTest::Click(QAbstractButton* Button) {
  // A button below the fold of the scrolling input panel is scrolled into view first,
  // as a user does before clicking it.
  for (QWidget* parent = Button->parentWidget(); parent; parent = parent->parentWidget())
    if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
      scroll->ensureWidgetVisible(Button);
      break;
    }
  QTest::mouseClick(Button, Qt::LeftButton);
}

std::string TWindowTest::Status() const {
  const std::string text = Ui().StatusLabel->text().toStdString();
  // The text is returned without the two blanks only when it starts with them. Otherwise it is
  // marked, so any comparison fails and shows what was there.
  return text.rfind("  ", 0) == 0 ? text.substr(2) : "(no two blanks) " + text;
}

// Scans an 81 x 81 pixel square in steps of 2 around the first text entity of the dimension. It
// keeps pixels inside the box whose hit test gives that dimension, and returns none when the
// drawing cannot be fitted to the box.
std::vector<QPoint> TWindowTest::PointsOn(const TDrawingBox& Box, TDimId DimId) const {
  // The text lies around its anchor; look at the pixels near it.
  constexpr int kReach = 40;
  std::vector<QPoint> hits;
  TDrawingFit fit;
  if (!FitDrawing(Box.Drawing(), Box.View(), fit)) return hits;
  for (const TEntity& entity : Box.Drawing()->Entities) {
    if (entity.Kind != kEntText || entity.DimId != DimId) continue;
    const QPoint anchor = fit.Map(entity.X1, entity.Y1);
    for (int y = anchor.y() - kReach; y <= anchor.y() + kReach; y += 2)
      for (int x = anchor.x() - kReach; x <= anchor.x() + kReach; x += 2)
        if (Box.rect().contains(x, y) && HitTestDimension(Box.Drawing(), &Box, Box.View(), x, y) == DimId)
          hits.emplace_back(x, y);
    break;
  }
  return hits;
}

QPoint TWindowTest::PointOn(const TDrawingBox& Box, TDimId DimId) const {
  const std::vector<QPoint> hits = PointsOn(Box, DimId);
  EXPECT_FALSE(hits.empty()) << "dimension " << DimId << " not found";
  // The middle hit in scan order lies near the centre of the text. When nothing was found the
  // expectation fails and QPoint() is returned.
  return hits.empty() ? QPoint() : hits[hits.size() / 2];
}

void TWindowTest::TurnWheel(QWidget& Widget, const QPoint& Pos, int Delta, Qt::KeyboardModifiers Modifiers) {
  // The delta is vertical only, and sendEvent delivers the wheel to Widget alone rather than to
  // the widget under the pointer.
  QWheelEvent wheel(QPointF(Pos), Widget.mapToGlobal(QPointF(Pos)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                    Modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&Widget, &wheel);
  QCoreApplication::processEvents();
}

void TWindowTest::MoveTo(TDrawingBox& Box, const QPoint& Pos) {
  QTest::mouseMove(&Box, Pos);
  QCoreApplication::processEvents();
}

void TWindowTest::Press(TDrawingBox& Box, Qt::MouseButton Button, const QPoint& Pos) {
  QTest::mouseClick(&Box, Button, Qt::NoModifier, Pos);
}

std::string TWindowTest::PathOf(const std::string& Name) const {
  return (Folder / Name).string();
}

std::string FileText(const std::string& Path) {
  std::string bytes, error;
  if (!ReadFileContent(Path, bytes, error)) return {};  // a file that cannot be read gives an empty text
  return bytes;
}

void WriteText(const std::string& Path, const std::string& Text) {
  std::string error;
  // A failed write fails the test without stopping it and shows the error text.
  EXPECT_TRUE(ReplaceFileContent(Path, Text, error)) << error;
}

}  // namespace kv::test

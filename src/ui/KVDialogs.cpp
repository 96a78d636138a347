// Qt's dialogs behind the dialog interface.

#include "ui/KVDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <vector>

#include "canvas/KVCanvas.h"

namespace kv {

namespace {

// Splits at every bar and keeps empty parts, so "a||b" gives "a", "", "b" and an empty text gives
// one empty part; the caller can therefore always index part 0.
std::vector<std::string> SplitAtBars(const std::string& Text) {
  std::vector<std::string> parts(1);
  for (char ch : Text) {
    if (ch == '|')
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}

// Takes the first selected path; a cancelled dialog or one with no selection returns false and
// leaves FileName untouched.
bool RunFileDialog(QFileDialog& Dialog, std::string& FileName) {
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  FileName = Dialog.selectedFiles().constFirst().toStdString();
  return true;
}

// The Qt name filters ("Description (*.ext);;...") of a "Description|pattern|..." filter.
std::string QtNameFilters(const std::string& Filter) {
  const std::vector<std::string> parts = SplitAtBars(Filter);
  std::string filters;
  // Walks the parts in description and pattern pairs; a trailing description without a pattern is
  // still added, just without patterns appended.
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    std::string description = parts[i];
    // Qt reads the patterns from the parentheses of the description.
    if (description.find('(') == std::string::npos && i + 1 < parts.size()) {
      std::string patterns = parts[i + 1];
      // Qt separates the patterns inside the parentheses by blanks, not semicolons.
      for (char& ch : patterns)
        if (ch == ';') ch = ' ';
      description += " (" + patterns + ")";
    }
    if (!filters.empty()) filters += ";;";
    filters += description;
  }
  return filters;
}

}  // namespace

bool TQtDialogs::OpenFileName(QWidget* Owner, const std::string& Filter, std::string& FileName) {
  QFileDialog dialog(Owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(ToWideText(QtNameFilters(Filter)));
  return RunFileDialog(dialog, FileName);
}

bool TQtDialogs::SaveFileName(QWidget* Owner, const std::string& Filter, const std::string& DefaultExt,
                              std::string& FileName) {
  QFileDialog dialog(Owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(ToWideText(QtNameFilters(Filter)));
  dialog.setDefaultSuffix(ToWideText(DefaultExt));
  // With an empty FileName the dialog proposes no name.
  if (!FileName.empty()) dialog.selectFile(ToWideText(FileName));
  return RunFileDialog(dialog, FileName);
}

bool TQtDialogs::InputQuery(QWidget* Owner, const std::string& Caption, const std::string& Prompt,
                            std::string& Value) {
  bool accepted = false;
  const QString answer = QInputDialog::getText(Owner, ToWideText(Caption), ToWideText(Prompt),
                                               QLineEdit::Normal, ToWideText(Value), &accepted);
  // On cancel Value keeps the proposed text, so callers may reuse it.
  if (!accepted) return false;
  Value = answer.toStdString();
  return true;
}

TMessageAnswer TQtDialogs::MessageBox(QWidget* Owner, const std::string& Caption, const std::string& Text,
                                      TMessageKind Kind) {
  // Error and Warning boxes offer only OK, so they answer Ok however they are closed.
  switch (Kind) {
    case TMessageKind::Error:
      QMessageBox::critical(Owner, ToWideText(Caption), ToWideText(Text));
      return TMessageAnswer::Ok;
    case TMessageKind::Warning:
      QMessageBox::warning(Owner, ToWideText(Caption), ToWideText(Text));
      return TMessageAnswer::Ok;
    case TMessageKind::Question:
    case TMessageKind::QuestionWithCancel:
      break;
  }
  // The buttons speak Croatian whether or not Qt's own translation is installed.
  QMessageBox box(QMessageBox::Question, ToWideText(Caption), ToWideText(Text), QMessageBox::NoButton, Owner);
  // Buttons are added with roles instead of standard buttons, so their captions come from these
  // texts rather than from Qt's translation.
  QPushButton* yes = box.addButton(QString::fromUtf8("Da"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8("Ne"), QMessageBox::NoRole);
  QPushButton* cancel = Kind == TMessageKind::QuestionWithCancel
                            ? box.addButton(QString::fromUtf8("Odustani"), QMessageBox::RejectRole)
                            : nullptr;
  // Enter answers Yes.
  box.setDefaultButton(yes);
  // Escape or closing the box picks Cancel when it exists, otherwise No, matching the header's
  // promise.
  box.setEscapeButton(cancel ? cancel : no);
  box.exec();
  if (box.clickedButton() == yes) return TMessageAnswer::Yes;
  if (cancel && box.clickedButton() == cancel) return TMessageAnswer::Cancel;
  // Any other outcome, including No, counts as No.
  return TMessageAnswer::No;
}

}  // namespace kv

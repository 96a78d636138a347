// The built-in server for "Word.Application": it takes the word processor's place for
// the automation calls of the Word report, keeps the document in memory, writes it as
// an Office Open XML (.docx) file on SaveAs and, made visible and activated, opens the
// saved file with the desktop's default program (an unsaved document through a copy in
// the program's private temporary folder). A member it does not know raises an error
// naming it.
#pragma once

#include "platform/WordNumbers.h"

namespace kv {

// Registers the built-in server under "Word.Application"; the programs call it at
// start-up, tests choose whether a server is present.
void RegisterBuiltInWordServer();

}  // namespace kv

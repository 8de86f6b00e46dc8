#pragma once
// V on the bank page: the user presses the synthesizer's tone buttons, each tone
// that comes back is compared with the page's bank in its slot (its cell turns
// green when it matches, red when not), until all 32 are read back or Esc. The
// line under the cells then says whether the restore is verified or which slots
// differ.
void verifyBankRestore();

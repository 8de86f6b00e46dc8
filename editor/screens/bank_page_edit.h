// The bank page's changes of its bank files: P copies the framed slot's tone into
// a slot of this bank or of another, M moves it there (its slot cleared), X swaps
// two slots, R renames the framed tone, and U takes back the page's last change
// of a bank file (U again brings it back). Every change replaces the files whole.
#pragma once

// The page opened: there is nothing to take back yet.
void bankEditPageOpened();
// Acts on the page's key when it is one of P, M, X, R and U, with the page's
// cursor erased and the pointer hidden; false, having read nothing, for any other.
bool bankEditKey(int key);
// W: the bank file as it is before the write, then, once the write is done, the
// line that tells it: the write becomes the change U takes back.
void bankEditBeforeWrite(const char* path);
void bankEditWritten(const char* text);
// The line of these keys, at y: the status line shows it when it has nothing to say.
void drawBankEditKeys(int y);

// Entry points of screens not built yet. Each screen's own file replaces its stub;
// delete the stub here when that file lands.
#include "editor/frame/get_tone.h"
#include "editor/screens/edit_tone.h"
#include "editor/screens/help_pages.h"
#include "editor/screens/load_tone_browser.h"
#include "editor/screens/patch_setup_dialog.h"
#include "editor/screens/random_clear_tone.h"
#include "editor/screens/save_tone_dialog.h"
#include "editor/screens/tone_name_editor.h"


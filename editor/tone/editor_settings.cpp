/*
 * Defines the shared settings object with its starting values.
 */
#include "editor/tone/editor_settings.h"

EditorSettings editorSettings = {0x330, 1, "SYX\\", "SYXDUMP.EXE", 50};

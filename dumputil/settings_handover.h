// Settings that a calling program hands the utility for the run it starts: the
// editor's GET TONE sets this variable in its child's environment only, so that
// the utility listens on the editor's own card even before its settings file was
// ever checked. The value holds lines of the settings file's form separated by
// blanks ("Interface=MPU Port=0x330 Irq=-1"). The keys it names count over the
// settings file's on every run so started; on a first run they also go into the
// new settings file, and the utility goes on with its transfer instead of stopping.
#pragma once

constexpr char settingsHandOverVariable[] = "JXP_SYXDUMP_SETTINGS";

#!/usr/bin/env bash
# The program code never includes SDL, RtMidi, JACK or ALSA: only platform/ does.
# The dump utility includes nothing of the editor; vjx8p nothing of the three.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bad=$(grep -rnE '#\s*include\s*[<"](SDL|SDL2/|RtMidi|rtmidi/|jack/|alsa/)' editor dumputil tests 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "Host library included outside platform/:"; echo "$bad"; exit 1
fi
bad=$(grep -rnE '#\s*include\s*"editor/' dumputil 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "The dump utility includes editor code:"; echo "$bad"; exit 1
fi
bad=$(grep -rnE '#\s*include\s*"(editor|dumputil|platform)/' vjx8p 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "vjx8p includes code of the editor, the utility or the platform:"; echo "$bad"; exit 1
fi
echo "layering ok"

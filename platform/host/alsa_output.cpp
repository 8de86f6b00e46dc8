/*
 * Repeats a write while ALSA reports no room, counting the pauses asked for, and returns the last
 * attempt's result.
 */
#include "platform/host/private/alsa_output.h"
#include <cerrno>

bool alsaNoRoom(int result) { return result == -EAGAIN || result == -ENOMEM; }

int alsaWriteRetried(const std::function<int()>& write, bool mayRepeat, const std::function<void(int)>& pause) {
  int result = write();
  for (int waited = 0; mayRepeat && alsaNoRoom(result) && waited < alsaRetryMicros; waited += alsaRetryStepMicros) {
    pause(alsaRetryStepMicros);
    result = write();
  }
  return result;
}

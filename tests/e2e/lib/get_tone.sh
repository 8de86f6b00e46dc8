# Shared by the GET TONE tests (source after tests/e2e/jacklib.sh, with vjx8p's
# commands on descriptor 3):
#   press_when_listening NUMBER SYX   tone button NUMBER of vjx8p is pressed, in the
#                                     background, once the utility listens (it has
#                                     made the empty temporary file of the hand-over
#                                     file in SYX) and its input is connected to
#                                     vjx8p:out

press_when_listening() {
  local number=$1 syx=$2
  (
    for _ in $(seq 3000); do
      if ls -A "$syx" | grep -qi '^\.jxptmp-getsysex\.syx-' &&
         [ -z "$(find "$syx" -maxdepth 1 -iname '.jxptmp-getsysex.syx-*' -size +0c)" ] &&
         jack_ports -c vjx8p:out | grep -q SYXDUMP; then
        echo "tone $number" >&3
        exit 0
      fi
      sleep 0.02
    done
  ) &
  jack_client $!
}

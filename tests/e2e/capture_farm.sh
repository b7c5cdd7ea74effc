#!/usr/bin/env bash
# The capture farm against one capture of the same range, from a time in
# milliseconds off the bar lines to a beat: segments made side by side on
# this machine, and over ssh on an ssh server of the test's own on the
# loopback, joined, give the same frames, length and sound as one capture,
# the same pictures as far as the encoder's loss lets them be, and a line
# for each segment; alone on this machine it makes one capture, as its
# installed copy too, outside the source tree. A segment that fails fails
# the whole with its log and leaves no video, here or on the machine it ran
# on; a command line it cannot use gets one line and a pointer to --help.
# Every path the farm is given holds a space.
set -u
demo="$1"
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
sshd_pid=""
made_run_sshd=""
finish() {
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null
    wait "$sshd_pid" 2>/dev/null
  fi
  [ -z "$made_run_sshd" ] || rmdir /run/sshd 2>/dev/null
  rm -rf "$tmp"
}
trap finish EXIT
fail() { echo "FAIL: $*"; exit 1; }
farm="$PWD/tools/capture-farm.sh"
project="$tmp/my project"
videos="$tmp/videos here"
mkdir -p "$videos"
"$demo" --new "$project" >/dev/null || fail "demo --new"
# 4 s at 120 beats a minute: from 3 s (inside bar 1) to bar 3's third beat,
# cut at the bar lines #2 and #3.
range=(--start '=3000' --end '#3.2')
small=(--size 320x240 --headless)

"$demo" --capture "$videos/single.mp4" "${small[@]}" "${range[@]}" "$project" >/dev/null 2>"$tmp/err" ||
  { cat "$tmp/err"; fail "the single capture"; }
streams() { # codec type, duration and packets of each stream
  ffprobe -v error -count_packets -show_entries stream=codec_type,duration,nb_read_packets -of csv=p=0 "$1" |
    tr '\n' ' '
}
single=$(streams "$videos/single.mp4")
# The same streams as one capture, and every frame within 35 dB of its.
like_single() {
  local psnr
  [ "$(streams "$1")" = "$single" ] || fail "$2: streams $(streams "$1")differ from one capture's $single"
  ffmpeg -v error -nostdin -i "$1" -i "$videos/single.mp4" \
    -lavfi "[0:v][1:v]psnr=stats_file=$tmp/psnr.log" -f null - || fail "$2: FFmpeg could not compare"
  psnr=$(sed -n 's/.* psnr_avg:\([0-9.inf]*\).*/\1/p' "$tmp/psnr.log" | sort -g | head -n 1)
  [ "$(wc -l <"$tmp/psnr.log")" -eq "$(ffprobe -v error -count_packets -select_streams v:0 \
    -show_entries stream=nb_read_packets -of csv=p=0 "$1")" ] || fail "$2: frames left uncompared"
  [ "$psnr" = inf ] || awk -v p="$psnr" 'BEGIN { exit !(p >= 35) }' ||
    fail "$2: a frame is $psnr dB from one capture's"
  [ -z "$(find "$videos" -name '.capture-farm*')" ] || fail "$2: the run's files were left in $videos"
  echo "ok: $2: the same streams as one capture ($single), every frame within $psnr dB or better"
}
# Each segment's start and end, over the range's bar lines.
said_segments() {
  local k span
  k=0
  for span in '=3000 to #2' '#2 to #3' '#3 to #3.2'; do
    k=$((k + 1))
    for what in started 'done'; do
      grep -q "^capture-farm: segment $k of 3 ($span) $what on " "$tmp/err" ||
        { cat "$tmp/err"; fail "$1: no line for segment $k ($span) $what"; }
    done
  done
}

"$farm" "$videos/local.mp4" --jobs 2 --segments=3 --demo "$demo" "${small[@]}" "${range[@]}" \
  "$project" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "three segments on this machine"; }
said_segments "three segments on this machine"
like_single "$videos/local.mp4" "three segments on this machine"

# Installed alone, outside the source tree: demo from PATH, the current
# folder's project, and one capture, since segments on one machine are
# slower than one capture.
mkdir -p "$tmp/bin"
cp "$farm" "$tmp/bin/demo-capture-farm"
ln -s "$demo" "$tmp/bin/demo"
(cd "$project" && PATH="$tmp/bin:$PATH" demo-capture-farm "$videos/installed.mp4" "${small[@]}" "${range[@]}" \
  >/dev/null 2>"$tmp/err") || { cat "$tmp/err"; fail "the installed copy"; }
grep -q '^demo-capture-farm: one capture: ' "$tmp/err" || { cat "$tmp/err"; fail "one capture not said"; }
like_single "$videos/installed.mp4" "one capture by the installed copy"

# An ssh server on the loopback, as this user, with keys made here; ssh
# reads only the test's own configuration and known hosts.
sshd=/usr/sbin/sshd
[ -x "$sshd" ] && command -v ssh-keygen >/dev/null && command -v rsync >/dev/null ||
  fail "no $sshd, ssh-keygen or rsync: tools/setup.sh installs openssh-server, openssh-client and rsync"
keys="$tmp/ssh"
mkdir -p "$keys/home"
ssh-keygen -q -t ed25519 -N '' -f "$keys/host_key" && ssh-keygen -q -t ed25519 -N '' -f "$keys/client_key" ||
  fail "ssh-keygen"
cp "$keys/client_key.pub" "$keys/authorized_keys"
# Started as root, sshd wants its privilege separation folder.
if [ "$(id -u)" -eq 0 ] && [ ! -d /run/sshd ]; then
  mkdir -p /run/sshd && made_run_sshd=1
fi
home=$(getent passwd "$(id -un)" | cut -d: -f6)
before=$(ls -A "$home/.ssh" "$home/.capture-farm" 2>&1)
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 40000))
  cat >"$keys/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $keys/host_key
AuthorizedKeysFile $keys/authorized_keys
PidFile $keys/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
# The sessions start in a home of the test's: nothing of the user's shell
# set-up runs (in some it costs most of a remote command's time), and
# whatever the farm leaves there would show.
SetEnv HOME=$keys/home
EOF
  cat >"$keys/ssh_config" <<EOF
Host farmhost
  HostName 127.0.0.1
  Port $port
  User $(id -un)
  IdentityFile $keys/client_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile $keys/known_hosts
  GlobalKnownHostsFile /dev/null
  BatchMode yes
  LogLevel ERROR
EOF
  "$sshd" -D -e -f "$keys/sshd_config" 2>"$keys/sshd.log" &
  sshd_pid=$!
  deadline=$((SECONDS + 20))
  until ssh -F "$keys/ssh_config" farmhost true 2>/dev/null; do
    kill -0 "$sshd_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.2
  done
  ssh -F "$keys/ssh_config" farmhost true 2>/dev/null && break
  kill "$sshd_pid" 2>/dev/null
  wait "$sshd_pid" 2>/dev/null
  sshd_pid=""
done
[ -n "$sshd_pid" ] || { cat "$keys/sshd.log"; fail "no ssh server on the loopback"; }
export PARALLEL_SSH="ssh -F $keys/ssh_config"

"$farm" "$videos/over ssh.mp4" --jobs 2 --sshlogin farmhost --demo "$demo" "${small[@]}" "${range[@]}" \
  "$project" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "two segments over ssh"; }
grep -q '^capture-farm: 2 segments of =3000 to #3.2, 2 at a time on 1 machine$' "$tmp/err" &&
  grep -q '^capture-farm: segment 2 of 2 (#3 to #3.2) done on ' "$tmp/err" ||
  { cat "$tmp/err"; fail "two segments over ssh: no line for each"; }
like_single "$videos/over ssh.mp4" "two segments over ssh"

# A segment that cannot be made (a size the encoder refuses), here and
# over ssh: the whole fails with its log, no video, nothing left behind.
for where in "--segments 2" "--sshlogin farmhost"; do
  # shellcheck disable=SC2086 # the options are two words
  "$farm" "$videos/broken.mp4" --jobs 2 $where --demo "$demo" --size 322x241 "${range[@]}" "$project" \
    >/dev/null 2>"$tmp/err"
  status=$?
  [ "$status" = 1 ] && [ ! -e "$videos/broken.mp4" ] && [ -z "$(find "$videos" -name '.capture-farm*')" ] &&
    grep -q "even" "$tmp/err" && grep -q "^capture-farm: segment [12] of 2 (.*) failed on .*; no .* written$" "$tmp/err" ||
    { cat "$tmp/err"; fail "a failed segment ($where): status $status"; }
  echo "ok: a failed segment ($where) fails the whole with its log, and no video is left"
done
after=$(ls -A "$home/.ssh" "$home/.capture-farm" 2>&1)
[ "$after" = "$before" ] || fail "left in $home: $after"
[ -z "$(ls -A "$keys/home/.capture-farm" 2>/dev/null)" ] ||
  fail "the farm left its work on the remote machine: $(ls -A "$keys/home/.capture-farm")"
echo "ok: nothing left in $home/.ssh or $home/.capture-farm"

# Command lines it cannot use: status 2, one line and where to look;
# runs that cannot be made: status 1, one line.
words=()
while IFS='|' read -r status expected args; do
  eval "words=($args)"
  "$farm" "${words[@]}" >/dev/null 2>"$tmp/err"
  got=$?
  [ "$got" = "$status" ] && [ "$(head -n 1 "$tmp/err")" = "capture-farm: $expected" ] ||
    { cat "$tmp/err"; fail "capture-farm $args: status $got"; }
  if [ "$status" = 2 ]; then
    [ "$(sed -n '2,$p' "$tmp/err")" = "Try 'capture-farm --help'." ] || { cat "$tmp/err"; fail "capture-farm $args"; }
  else
    [ "$(wc -l <"$tmp/err")" = 1 ] || { cat "$tmp/err"; fail "capture-farm $args: more than one line"; }
  fi
done <<'EOF'
2|no video named: give OUT, such as night.mp4|
2|--jobs needs a number of segments at once on each machine, such as --jobs 2|out.mp4 --jobs
2|--segments needs a number of segments from 1 to 999, such as --segments 8, not '0'|out.mp4 --segments=0
2|--start needs a time: =MS or '#BAR.BEAT' (quote a bar, or the shell drops its '#': --start '#16')|out.mp4 --start 16
2|--end needs a time: =MS or '#BAR.BEAT'|out.mp4 --end='#3.x'
2|out.avi: a video ends in .mp4, .mkv or .mov|out.avi
2|one project at a time: a and b|out.mp4 a b
2|unknown option --frobnicate|out.mp4 --frobnicate
1|no project folder /nonexistent/project|out.mp4 /nonexistent/project
1|nothing to capture: --start #20 (40000 ms) is at or past the script's end (32000 ms)|"$videos/late.mp4" --segments 2 --start '#20' --demo "$demo" "$project"
EOF
"$farm" --help >"$tmp/out" 2>"$tmp/err" && grep -q '^Usage: capture-farm OUT \[OPTIONS\] \[PROJECT\]$' "$tmp/out" &&
  [ ! -s "$tmp/err" ] || fail "--help"
PATH="$tmp/bin:$PATH" demo-capture-farm --jobs=x 2>"$tmp/err"
[ $? = 2 ] && [ "$(tail -n 1 "$tmp/err")" = "Try 'demo-capture-farm --help'." ] || fail "the installed name"
echo "ok: command lines it cannot use, runs it cannot make, --help"

#!/usr/bin/env bash
# Makes docs/editor-vim.png: vim with the plugin of editors/vim in an 80x25
# tmux, a macro source after :make. Needs kl on the PATH (or KL=path), tmux,
# vim, python3-pil and fonts-dejavu-core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kl=${KL:-$(command -v kl)}
work=$(mktemp -d)
socket=editor-picture-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

cat > "$work/letter.wpm.txt" <<'SOURCE'
{DESCRIPTION}Letter opening~
{:}Asks for a name and types the greeting.
   A comment runs to the next tilde.~
{LABEL}start~
{TEXT}1~Name: ~
{IF}"{VAR 1}"=""~{GO}start~{END IF}
{;}the greeting itself~
Dear {VAR 1},{Enter}{Enter}
{Bold}Thank you{Bold} for your letter.{Hme}{Enter}
{ALT A}{KEY MACRO 3}{65}{128,10} {{braces}
SOURCE
cat > "$work/vimrc" <<VIMRC
set nocompatible background=dark laststatus=2 number shortmess+=I
let loaded_matchparen = 1
set runtimepath^=$root/editors/vim
filetype plugin on
syntax on
VIMRC

cd "$work"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "env PATH=$(dirname "$kl"):\$PATH TERM=xterm-256color vim -u $work/vimrc -i NONE -n letter.wpm.txt"
sleep 1
tmux -L "$socket" send-keys ':make' Enter
sleep 1
tmux -L "$socket" send-keys Enter ':copen 3 | wincmd p' Enter
sleep 1
tmux -L "$socket" send-keys ':cc | echo' Enter
sleep 1
tmux -L "$socket" capture-pane -e -p > "$work/capture"
/usr/bin/python3 "$root/docs/ansi_to_png.py" "$work/capture" "$root/docs/editor-vim.png"

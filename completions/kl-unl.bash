# bash completion for kl and unl (their Unix command lines)
_kl_unl() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -o|--output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    -d|--directory) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --encoding) COMPREPLY=($(compgen -W 'auto utf-8 cp437' -- "$cur")); return ;;
    --warnings) COMPREPLY=($(compgen -W 'report error none' -- "$cur")); return ;;
  esac
  local options='-o --output -d --directory -n --check --encoding --warnings --max-warnings
                 -h --help -V --version'
  local pattern
  if [[ ${COMP_WORDS[0]##*/} == unl ]]; then
    options+=' -w --document --crlf'
    pattern='!*.@([wW][pP][mM])'
  else
    pattern='!*.@([tT][xX][tT]|[wW][pP]|[dD][oO][cC])'
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    compopt -o filenames
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "$pattern" -- "$cur"))
  fi
}
complete -F _kl_unl kl unl

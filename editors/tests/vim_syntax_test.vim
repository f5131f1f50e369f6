" The vim syntax file: each token class gets its group, every brace code of
" the name table and of codes.txt shows as unknown exactly when kl warns, and
" so do the codes of mixed.txt and of unl's listings of the macros in a folder.
" Run by ctest: vim (or nvim) -u NONE -i NONE -n -es -S vim_syntax_test.vim, with
" KL, UNL, NAMES, CODES, MACROS, VIMFILES and WORK in the environment.
set nocompatible
call mkdir($WORK, 'p')
let s:failures = []
execute 'set runtimepath^=' . fnameescape($VIMFILES)
filetype plugin on
syntax on

function! s:Group(lnum, col) abort
  return synIDattr(synIDtrans(synID(a:lnum, a:col, 1)), 'name')
endfunction

" The file name pattern gives the filetype.
execute 'edit ' . fnameescape($WORK . '/detect.wpm.txt')
if &filetype !=# 'wpmacro'
  call add(s:failures, 'a *.wpm.txt file has filetype "' . &filetype . '"')
endif
if &l:makeprg !~# '^kl -n'
  call add(s:failures, 'the filetype does not set the kl compiler: ' . &l:makeprg)
endif

" Lines, then [line, column, group] checks (columns in bytes).
let s:cases = [
      \ [['{DESCRIPTION}Say hello~'], [[1, 1, 'PreProc'], [1, 14, 'Constant']]],
      \ [['Hi {Home}{IF}{VAR 1}~{end if}'],
      \  [[1, 1, ''], [1, 4, 'Type'], [1, 10, 'Statement'], [1, 14, 'Identifier'],
      \   [1, 21, ''], [1, 22, 'Statement']]],
      \ [['{{x}} {FOO}{HOME }'],
      \  [[1, 1, 'Special'], [1, 3, ''], [1, 4, ''], [1, 7, 'Error'], [1, 12, 'Error']]],
      \ [['x}}y', 'say 0123456789 } now', '{{a very long text here}'],
      \  [[1, 1, ''], [1, 2, 'Special'], [1, 4, ''], [2, 2, ''], [2, 15, ''], [2, 16, 'Error'],
      \   [2, 17, ''], [3, 1, 'Special'], [3, 24, '']]],
      \ [['{ALT A}{KEY MACRO 3}{65}{128,10}'],
      \  [[1, 1, 'Special'], [1, 8, 'Special'], [1, 21, 'Constant'], [1, 25, 'Constant']]],
      \ [['a{:}note {FOO}', 'more {HOME}~b'],
      \  [[1, 1, ''], [1, 2, 'Comment'], [1, 10, 'Comment'], [2, 6, 'Comment'],
      \   [2, 12, 'Comment'], [2, 13, '']]],
      \ [['{;}stored {FOO}{Bold}~x'],
      \  [[1, 1, 'Comment'], [1, 5, 'Comment'], [1, 11, 'Error'], [1, 16, 'Type'],
      \   [1, 22, 'Comment'], [1, 23, '']]],
      \ ]
for [s:lines, s:checks] in s:cases
  enew!
  setfiletype wpmacro
  call setline(1, s:lines)
  for [s:lnum, s:col, s:want] in s:checks
    let s:got = s:Group(s:lnum, s:col)
    if s:got !=# s:want
      call add(s:failures, printf('%s at %d:%d: want "%s", got "%s"',
            \ string(s:lines), s:lnum, s:col, s:want, s:got))
    endif
  endfor
endfor

" "LINE:COLUMN" of each unknown code kl warns about in the file, as keys:
" where its "{" stands, or for a "}" that closes nothing, where the "}" stands.
function! s:KlUnknownCodes(file) abort
  let unknown = {}
  for line in split(system(shellescape($KL) . ' -n -- ' . shellescape(a:file)), "\n")
    let m = matchlist(line, ':\(\d\+\):\(\d\+\): warning: unknown code ')
    if !empty(m)
      let unknown[m[1] . ':' . m[2]] = 1
    endif
  endfor
  return unknown
endfunction

" "LINE:COLUMN" (in characters) of each unknown code the current buffer shows:
" the "{" of a code, a "}" that closes nothing.
function! s:ShownUnknownCodes() abort
  let shown = {}
  for lnum in range(1, line('$'))
    let text = getline(lnum)
    let col = match(text, '[{}]')
    while col >= 0
      let item = synIDattr(synID(lnum, col + 1, 1), 'name')
      if (text[col] ==# '{' && item ==# 'wpmacroUnknown') || item ==# 'wpmacroStrayBrace'
        let shown[lnum . ':' . (strchars(strpart(text, 0, col)) + 1)] = 1
      endif
      let col = match(text, '[{}]', col + 1)
    endwhile
  endfor
  return shown
endfunction

" Every code as kl reads it.
let s:names = readfile($NAMES)
let s:codes = s:names + map(copy(s:names), 'tolower(v:val)') + readfile($CODES)
let s:file = $WORK . '/vim_codes.txt'
call writefile(s:codes, s:file)
let s:unknown = s:KlUnknownCodes(s:file)
execute 'edit! ' . fnameescape(s:file)
setfiletype wpmacro
for s:lnum in range(1, line('$'))
  let s:text = getline(s:lnum)
  let s:first = s:Group(s:lnum, 1)
  let s:last = s:Group(s:lnum, len(s:text))
  if has_key(s:unknown, s:lnum . ':1') != (s:first ==# 'Error')
    call add(s:failures, printf('%s: kl %s, the syntax gives "%s"', s:text,
          \ has_key(s:unknown, s:lnum . ':1') ? 'does not know it' : 'knows it', s:first))
  elseif !has_key(s:unknown, s:lnum . ':1') && (s:first ==# '' || s:last !=# s:first)
    call add(s:failures, printf('%s: one code, but "%s" at its start and "%s" at its end',
          \ s:text, s:first, s:last))
  endif
endfor

" Whole texts: mixed.txt, and unl's listings of the macros.
let s:texts = [fnamemodify($CODES, ':h') . '/mixed.txt']
" (The corpus lies beside the checkout, where there is one.)
for s:macro in isdirectory($MACROS) ? readdir($MACROS) : []
  let s:file = $WORK . '/' . s:macro . '.txt'
  call writefile(systemlist(shellescape($UNL) . ' -- ' . shellescape($MACROS . '/' . s:macro)),
        \ s:file)
  call add(s:texts, s:file)
endfor
for s:file in s:texts
  let s:want = sort(keys(s:KlUnknownCodes(s:file)))
  execute 'edit! ' . fnameescape(s:file)
  setfiletype wpmacro
  let s:got = sort(keys(s:ShownUnknownCodes()))
  if s:got != s:want
    call add(s:failures, printf('%s: kl warns at %s, the syntax at %s',
          \ fnamemodify(s:file, ':t'), string(s:want), string(s:got)))
  endif
endfor

if empty(s:failures)
  qall!
endif
call writefile(s:failures, '/dev/stderr')
cquit!

" :make with the kl compiler file puts kl's diagnostics into the quickfix
" list at their line and column, also behind characters of several bytes
" and in a file whose name has a blank.
" Run by ctest: vim (or nvim) -u NONE -i NONE -n -es -S vim_make_test.vim, with KL,
" VIMFILES and WORK in the environment.
set nocompatible
let s:failures = []
execute 'set runtimepath^=' . fnameescape($VIMFILES)
let $PATH = fnamemodify($KL, ':h') . ':' . $PATH
filetype plugin on
set nomore shortmess+=A

function! s:Check(what, got, want) abort
  if a:got !=# a:want
    call add(s:failures, printf('%s: want %s, got %s', a:what, string(a:want), string(a:got)))
  endif
endfunction

function! s:Make(name, lines) abort
  let dir = $WORK . '/make test'
  call mkdir(dir, 'p')
  let file = dir . '/' . a:name
  call writefile(a:lines, file)
  execute 'edit! ' . fnameescape(file)
  silent make
  return filter(getqflist(), 'v:val.valid')
endfunction

" Warnings: kl goes on, and :make lands on the first.
let s:list = s:Make('two codes.wpm.txt', ['Hello', 'éé{FOO} x', "\t{Home}{BAR}"])
call s:Check('warnings', map(copy(s:list), '[v:val.lnum, v:val.col, v:val.type, v:val.text]'),
      \ [[2, 5, 'w', 'unknown code {FOO}'], [3, 8, 'w', 'unknown code {BAR}']])
call s:Check('cursor after :make', [line('.'), col('.')], [2, 5])
call s:Check('file of the entry', map(copy(s:list), 'bufname(v:val.bufnr)'),
      \ repeat([$WORK . '/make test/two codes.wpm.txt'], 2))

" An error: a character that code page 437 lacks.
let s:list = s:Make('euro.wpm.txt', ['ok', 'ab€ {FOO}'])
call s:Check('error', map(copy(s:list), '[v:val.lnum, v:val.col, v:val.type]'), [[2, 3, 'e']])

" A clean source leaves the list empty.
call s:Check('clean', len(s:Make('clean.wpm.txt', ['{Home}{Bold}x{Enter}'])), 0)

" The other lines kl writes: notes, and messages about a whole file
" (:cgetexpr reads them with the global format).
let &g:errorformat = &l:errorformat
cgetexpr ['a.txt:3:5: note: the {IF} opens here', 'kl: gone.txt: No such file or directory']
call s:Check('note and file message',
      \ map(getqflist(), '[bufname(v:val.bufnr), v:val.lnum, v:val.col, v:val.type, v:val.text]'),
      \ [['a.txt', 3, 5, 'n', 'the {IF} opens here'], ['gone.txt', 0, 0, '', 'No such file or directory']])

if empty(s:failures)
  qall!
endif
call writefile(s:failures, '/dev/stderr')
cquit!

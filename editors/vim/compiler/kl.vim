" Vim compiler file
" Compiler:	kl, the Keyloom: checks a macro source (kl -n) and reports
"		FILE:LINE:COLUMN: error/warning/note: MESSAGE

if exists('current_compiler')
  finish
endif
let current_compiler = 'kl'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=kl\ -n\ --\ %:S
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,
                       \%f:%l:%c:\ %tarning:\ %m,
                       \%f:%l:%c:\ %tote:\ %m,
                       \kl:\ %f:\ %m

" kl counts columns in characters, the quickfix list in bytes: after a run
" of kl, each column becomes the byte column of its character.
function! s:ByteColumns(list) abort
  if &makeprg !~# '^kl\>'
    return
  endif
  let entries = a:list ==# 'l' ? getloclist(0) : getqflist()
  let changed = 0
  for e in entries
    if !e.valid || e.bufnr == 0 || e.col <= 1 || e.vcol
      continue
    endif
    let text = bufloaded(e.bufnr) ? get(getbufline(e.bufnr, e.lnum), 0, '')
          \ : get(readfile(bufname(e.bufnr), '', e.lnum), e.lnum - 1, '')
    let byte = byteidxcomp(text, e.col - 1)
    if byte >= 0 && byte + 1 != e.col
      let e.col = byte + 1
      let changed = 1
    endif
  endfor
  if changed
    if a:list ==# 'l'
      call setloclist(0, entries, 'r')
    else
      call setqflist(entries, 'r')
    endif
  endif
endfunction

augroup kl_compiler
  autocmd!
  autocmd QuickFixCmdPost make call s:ByteColumns('c')
  autocmd QuickFixCmdPost lmake call s:ByteColumns('l')
augroup END

let &cpo = s:cpo_save
unlet s:cpo_save

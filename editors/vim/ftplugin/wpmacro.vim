" Vim filetype plugin
" Language:	WordPerfect 5.x macro source, the brace-code text kl compiles

if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

" Every character types itself: no tab expansion, no wrapping, no added
" indent; comments are kl's own {:}...~.
setlocal noexpandtab textwidth=0 nosmartindent noautoindent
setlocal commentstring={:}%s~
compiler kl

let b:undo_ftplugin = 'setlocal expandtab< textwidth< smartindent< autoindent< commentstring<'
      \ . ' makeprg< errorformat<'
      \ . ' | unlet! b:current_compiler'

" Macro sources for kl: NAME.wpm.txt. Any other file: :setf wpmacro.
" (set, not setf: the *.txt rule has already made it a text file.)
autocmd BufNewFile,BufRead *.wpm.txt set filetype=wpmacro

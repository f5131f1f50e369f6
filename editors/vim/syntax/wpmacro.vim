" Vim syntax file
" Language:	WordPerfect 5.x macro source, the brace-code text kl compiles
" Filenames:	*.wpm.txt (or :setf wpmacro)
"
" Written by editor_files from editors/templates/wpmacro.vim.in and kl's name
" table: edit the template and rebuild (cmake --build build -t editor_files_update).

if exists('b:current_syntax')
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

" Names are read without regard to case; comments can run over many lines.
" Every pattern asks for the backtracking engine (\%#=1): with these long
" alternations it is ten times faster than the NFA one.
syn case ignore
syn sync fromstart

" Any other "{" is a code kl does not know: it types its characters and warns.
" A closed code shows whole, an unclosed "{" with the text kl reports.
syn match wpmacroUnknown '\%#=1{[^{}]\{,14}}\|{[^{}]\{,13}'

" The generic forms. A number is read as kl reads it: blanks, then "+" and
" decimal digits or "&", one character and hexadecimal digits; what follows
" the number is ignored. A code holds at most 14 characters between braces.
syn match wpmacroForm '\%#=1\v\{%([^}]{,14}\})@=%(key macro |key cmd |macro cmd ) *%(\+?0*%(25[0-4]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]?)[0-9]@!|\&[^}]0*%([1-9a-eA-E][0-9a-fA-F]?|[fF][0-9a-eA-E]?)[0-9a-fA-F]@!)[^}]*\}'
" Alt with a character: "{ALT A}", "{ALTA}", "{ALT-A}", and "{ALT }}" for "}".
syn match wpmacroForm '\%#=1\v\{alt%([^\x01-\x20\x22\x2a-\x2c\x2e\x2f\x3a-\x3f\x5b-\x5d\x7c\x7d][^}]?| [^\x01-\x20\x22\x2a-\x2c\x2e\x2f\x3a-\x3f\x5b-\x5d\x7c\x7d])\}|\{alt {1,2}\}\}'
" A character by its number, 0 to 254.
syn match wpmacroNumber '\%#=1\v\{%([^}]{,14}\})@=0*%(25[0-4]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])[0-9]@![^,}]*\}'
" A raw macro word as its two bytes, 0 to 255 each, not both 0.
syn match wpmacroNumber '\%#=1\v\{%([^}]{,14}\})@=%(0*%(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]?)[0-9]@![^,}]*, *%(\+?0*%(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])[0-9]@!|-0+[0-9]@!|\&%([^}]0*[0-9a-fA-F]{,2}[0-9a-fA-F]@!|\}@=)|[+-][0-9]@!|[ +&0-9-]@!)|0+[0-9]@![^,}]*, *%(\+?0*%(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]?)[0-9]@!|\&[^}]0*[1-9a-fA-F][0-9a-fA-F]?[0-9a-fA-F]@!))[^}]*\}'

" The names of kl's name table.
syn match wpmacroCommand '\%#=1{\%(ASSIGN\|BELL\|BREAK\|CALL\|CANCEL OFF\|CANCEL ON\|CASE\|CASE CALL\|CHAIN\|CHAR\|;\|DISPLAY OFF\|DISPLAY ON\|ELSE\|END FOR\|END IF\|END WHILE\|FOR\|FOR EACH\|GO\|IF\|LABEL\|LOOK\|NEST\|NEXT\|SHELL MACRO\|ON CANCEL\|ON ERROR\|ON NOT FOUND\|PAUSE\|PROMPT\|QUIT\|RESTART\|RETURN\|RETURN CANCEL\|RETURN ERROR\|RETURN NOT FND\|SPEED\|STEP ON\|TEXT\|STATE\|WAIT\|WHILE\|MACRO COMMANDS\|STEP OFF\|ORIGINAL KEY\|IF EXISTS\|MENU OFF\|MENU ON\|STATUS PROMPT\|INPUT\|VARIABLE\|SYSTEM\|MID\|NTOK\|KTON\|LEN\|\~\|PAUSE KEY\|MACRO CMD 60\|OTHERWISE\|SHELL ASSIGN\|SHELL VARIABLE\)}'
syn match wpmacroKey '\%#=1{\%(COMPOSE\|\^A\|\^B\|\^C\|\^D\|\^E\|\^F\|\^G\|HOME\|TAB\|ENTER\|DEL TO EOL\|DEL TO EOP\|\^M\|\^N\|\^O\|\^P\|\^Q\|\^R\|\^S\|\^T\|\^U\|\^V\|UP\|RIGHT\|LEFT\|DOWN\|ESC\|\^\\\|\^]\|KEYBOARD\|\^_\|CANCEL\|SEARCH\|HELP\|INDENT\|LIST\|LIST FILES\|BOLD\|EXIT\|UNDERLINE\|END FIELD\|MERGE R\|SAVE\|F11\|F12\|SETUP\|SEARCH LEFT\|SWITCH\|L/R INDENT\|DATE/OUTLINE\|CENTER\|PRINT\|FORMAT\|MERGE CODES\|RETRIEVE\|SHFT F11\|SHFT F12\|THESAURUS\|REPLACE\|REVEAL CODES\|BLOCK\|MARK TEXT\|FLUSH RIGHT\|COLUMNS/TABLES\|MATH/COLUMNS\|STYLE\|GRAPHICS\|MACRO\|ALT F11\|ALT F12\|SHELL\|SPELL\|SCREEN\|MOVE\|TEXT IN/OUT\|TAB ALIGN\|FOOTNOTE\|FONT\|MERGE/SORT\|MACRO DEFINE\|CTRL F11\|CTRL F12\|BACKSPACE\|DEL\|DEL WORD\|WORD RIGHT\|WORD LEFT\|END\|HOME-HOME-LEFT\|INVALID\|GOTO\|PAGE UP\|PAGE DOWN\|SCREEN DOWN\|SCREEN UP\|TYPEOVER\|LEFT MAR REL\|HPG\|SHY\|-\| \|PARA UP\|PARA DOWN\|ITEM LEFT\|ITEM RIGHT\|ITEM UP\|ITEM DOWN\|ALT HOME\|DEL WORD (ROW)\|MENU BAR\|BLOCK APPEND\|BLOCK MOVE\|BLOCK COPY\)}'
syn match wpmacroVariable '\%#=1{\%(VAR 0\|VAR 1\|VAR 2\|VAR 3\|VAR 4\|VAR 5\|VAR 6\|VAR 7\|VAR 8\|VAR 9\)}'

" "{{" types "{". "}}" types "}" where no "{" stands in the 15 characters
" before it, nor "{{" and text without braces; there kl types a "}" as it is.
syn match wpmacroEscape '\%#=1{{\|}}\%({.\{,14}}}\)\@<!\%({{[^{}]*}}\)\@<!'
" A "}" that closes nothing there: kl types it and warns.
syn match wpmacroStrayBrace '\%#=1}}\@!\%({.\{,14}}\)\@<!\%({{[^{}]*}\)\@<!'

" The description: "{DESCRIPTION}", then its text up to "~" or the line end.
syn match wpmacroDescription '\%#=1{description}' nextgroup=wpmacroDescriptionText
syn match wpmacroDescriptionText '\%#=1[^~]*\~\=' contained

syn cluster wpmacroCode contains=wpmacroUnknown,wpmacroStrayBrace,wpmacroForm,wpmacroNumber,wpmacroCommand,wpmacroKey,wpmacroVariable,wpmacroEscape,wpmacroComment

" "{:}" to the next "~", line ends included: kl's own comment, it types nothing.
syn region wpmacroComment start='{:}' end='\~' contains=@Spell
" "{;}" to the next "~": a comment stored in the macro; its codes still count.
syn region wpmacroStoredComment matchgroup=wpmacroStoredComment start='{;}' end='\~' contains=@wpmacroCode,@Spell

hi def link wpmacroUnknown Error
hi def link wpmacroStrayBrace Error
hi def link wpmacroForm Special
hi def link wpmacroNumber Number
hi def link wpmacroCommand Statement
hi def link wpmacroKey Type
hi def link wpmacroVariable Identifier
hi def link wpmacroEscape SpecialChar
hi def link wpmacroDescription PreProc
hi def link wpmacroDescriptionText String
hi def link wpmacroComment Comment
hi def link wpmacroStoredComment Comment

let b:current_syntax = 'wpmacro'

let &cpo = s:cpo_save
unlet s:cpo_save

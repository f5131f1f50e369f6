// The TextMate grammar under VS Code's own tokenizer: a table of lines with
// the scope of each token, and every brace code of the name table and of
// codes.txt classed as kl classes it (unknown or not); in mixed.txt and in
// unl's listings of the macros of a folder, the grammar's unknown codes are
// those kl warns about.
//
//   node grammar_test.js GRAMMAR KL NAMES CODES UNL MACROS
'use strict';
const fs = require('fs');
const path = require('path');
const {spawnSync} = require('child_process');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const [grammarPath, klPath, namesPath, codesPath, unlPath, macrosPath] = process.argv.slice(2);

// Each case: its lines, and per line the tokens as [text, scope], the scope
// the innermost one without ".wpmacro" ('' for plain text).
const cases = [
  [
    ['{DESCRIPTION}Say hello~'], [[
      ['{DESCRIPTION}', 'keyword.other.description'], ['Say hello', 'string.unquoted.description'],
      ['~', 'punctuation.definition.string.end']
    ]]
  ],
  [
    ['Hi {Home}{IF}{VAR 1}~{end if}'], [[
      ['Hi ', ''], ['{Home}', 'constant.language.key'], ['{IF}', 'keyword.control.command'],
      ['{VAR 1}', 'variable.language'], ['~', ''], ['{end if}', 'keyword.control.command']
    ]]
  ],
  [
    ['{{x}} {FOO}{HOME }'], [[
      ['{{', 'constant.character.escape'], ['x}} ', ''], ['{FOO}', 'invalid.illegal.unknown-code'],
      ['{HOME }', 'invalid.illegal.unknown-code']
    ]]
  ],
  // "}}" is one "}" only where no "{" comes shortly before; a "}" that closes
  // nothing is unknown.
  [
    ['x}}y', 'say 0123456789 } now', '{{a very long text here}'],
    [
      [['x', ''], ['}}', 'constant.character.escape'], ['y', '']],
      [['say 0123456789 ', ''], ['}', 'invalid.illegal.unknown-code'], [' now', '']],
      [['{{', 'constant.character.escape'], ['a very long text here}', '']]
    ]
  ],
  [
    ['{ALT A}{KEY MACRO 3}{MACRO CMD 65}{65}{128,10}{ALT }}'], [[
      ['{ALT A}', 'constant.other.form'], ['{KEY MACRO 3}', 'constant.other.form'],
      ['{MACRO CMD 65}', 'constant.other.form'], ['{65}', 'constant.character.numeric'],
      ['{128,10}', 'constant.character.numeric'], ['{ALT }}', 'constant.other.form']
    ]]
  ],
  // A comment runs over line ends to the next "~"; codes in it are text.
  [
    ['a{:}note {FOO}', 'more {HOME}~b'],
    [
      [['a', ''], ['{:}', 'punctuation.definition.comment.begin'], ['note {FOO}', 'comment.block']],
      [['more {HOME}', 'comment.block'], ['~', 'punctuation.definition.comment.end'], ['b', '']]
    ]
  ],
  // A stored comment keeps its codes.
  [
    ['{;}stored {FOO}{Bold}', '{:}x~y~z'],
    [
      [
        ['{;}', 'punctuation.definition.comment.begin'], ['stored ', 'comment.block.stored'],
        ['{FOO}', 'invalid.illegal.unknown-code'], ['{Bold}', 'constant.language.key']
      ],
      [
        ['{:}', 'punctuation.definition.comment.begin'], ['x', 'comment.block'],
        ['~', 'punctuation.definition.comment.end'], ['y', 'comment.block.stored'],
        ['~', 'punctuation.definition.comment.end'], ['z', '']
      ]
    ]
  ],
  [
    ['{{HOME}{{{home}'], [[
      ['{{', 'constant.character.escape'], ['HOME}', ''], ['{{', 'constant.character.escape'],
      ['{home}', 'constant.language.key']
    ]]
  ],
];

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async () =>
        vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath),
  });
  return registry.loadGrammar('source.wpmacro');
}

// The tokens of the lines as [text, innermost scope] per line.
function tokenize(grammar, lines) {
  let stack = vsctm.INITIAL;
  return lines.map((line) => {
    const result = grammar.tokenizeLine(line, stack);
    stack = result.ruleStack;
    return result.tokens.map((t) => {
      const scope = t.scopes[t.scopes.length - 1];
      return [
        line.slice(t.startIndex, t.endIndex),
        scope === 'source.wpmacro' ? '' : scope.replace(/\.wpmacro$/, '')
      ];
    });
  });
}

// "LINE:COLUMN" of each unknown code kl warns about in the text: where its
// "{" stands, or for a "}" that closes nothing, where the "}" stands.
function klUnknownCodes(text) {
  const run = spawnSync(klPath, ['-n', '-'], {input: text, encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`kl failed: ${run.stderr}`);
  const codes = run.stderr.matchAll(/:(\d+):(\d+): warning: unknown code /g);
  return new Set([...codes].map(([, line, column]) => `${line}:${column}`));
}

// "LINE:COLUMN" of each token the grammar shows as unknown.
function shownUnknownCodes(grammar, lines) {
  const shown = new Set();
  tokenize(grammar, lines).forEach((tokens, i) => {
    let column = 1;
    for (const [text, scope] of tokens) {
      if (scope.startsWith('invalid.')) shown.add(`${i + 1}:${column}`);
      column += [...text].length;
    }
  });
  return shown;
}

// The VS Code extension names this grammar for its language.
function extensionFailures() {
  const folder = path.join(__dirname, '..', 'vscode');
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
  const [language] = manifest.contributes.languages;
  const [grammar] = manifest.contributes.grammars;
  const failures = [];
  if (path.resolve(folder, grammar.path) !== path.resolve(grammarPath))
    failures.push(`the extension's grammar is ${grammar.path}`);
  if (grammar.scopeName !== 'source.wpmacro' || grammar.language !== language.id)
    failures.push(`the extension names ${grammar.scopeName} for ${grammar.language}`);
  if (!fs.existsSync(path.join(folder, language.configuration)))
    failures.push(`no ${language.configuration}`);
  return failures;
}

async function main() {
  const grammar = await loadGrammar();
  const failures = extensionFailures();
  for (const [lines, expected] of cases) {
    const got = JSON.stringify(tokenize(grammar, lines));
    if (got !== JSON.stringify(expected))
      failures.push(`${JSON.stringify(lines)}\n  want ${JSON.stringify(expected)}\n  got  ${got}`);
  }

  const names = fs.readFileSync(namesPath, 'utf8').split('\n').filter((l) => l);
  const codes = fs.readFileSync(codesPath, 'utf8').split('\n').filter((l) => l);
  const lines = [...names, ...names.map((n) => n.toLowerCase()), ...codes];
  const unknown = klUnknownCodes(lines.join('\n') + '\n');
  lines.forEach((line, i) => {
    const [first] = tokenize(grammar, [line])[0];
    const klUnknown = unknown.has(`${i + 1}:1`);
    const shownUnknown = first[1].startsWith('invalid.');
    if (klUnknown !== shownUnknown)
      failures.push(
          `${line}: kl ${klUnknown ? 'does not know it' : 'knows it'}, ` +
          `the grammar gives ${JSON.stringify(first)}`);
    else if (!klUnknown && first[0] !== line)
      failures.push(`${line}: one code, but the grammar's first token is ${JSON.stringify(first)}`);
  });

  // Whole texts: mixed.txt, and unl's listings of the macros.
  const texts = [['mixed.txt', fs.readFileSync(path.join(__dirname, 'mixed.txt'), 'utf8')]];
  // The corpus lies beside the checkout, where there is one.
  const macros = fs.existsSync(macrosPath) ? fs.readdirSync(macrosPath) : [];
  if (macros.length === 0) console.log(`corpus not found at ${macrosPath}: no listings checked`);
  for (const macro of macros) {
    const run = spawnSync(unlPath, ['--', path.join(macrosPath, macro)], {encoding: 'utf8'});
    if (run.status !== 0) throw new Error(`unl failed on ${macro}: ${run.stderr}`);
    texts.push([`the listing of ${macro}`, run.stdout]);
  }
  let textLines = 0;
  for (const [name, text] of texts) {
    const lines = text.split('\n');
    textLines += lines.length;
    const want = [...klUnknownCodes(text)].sort().join(' ');
    const got = [...shownUnknownCodes(grammar, lines)].sort().join(' ');
    if (got !== want) failures.push(`${name}: kl warns at [${want}], the grammar at [${got}]`);
  }

  if (failures.length) {
    console.error(failures.join('\n'));
    process.exit(1);
  }
  console.log(
      `${cases.length} token cases, ${lines.length} codes and ${textLines} lines ` +
      `of ${texts.length} texts as kl reads them`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

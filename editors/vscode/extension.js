// Starts kl --lsp for macro sources.
'use strict';
const vscode = require('vscode');
const {LanguageClient} = require('vscode-languageclient/node');

let client;

async function activate() {
  const command = vscode.workspace.getConfiguration('wpmacro').get('klPath', 'kl');
  const server = {command, args: ['--lsp']};
  client = new LanguageClient(
      'wpmacro', 'kl --lsp', {run: server, debug: server},
      {documentSelector: [{language: 'wpmacro'}]});
  await client.start();
}

function deactivate() { return client ? client.stop() : undefined; }

module.exports = {
  activate,
  deactivate
};

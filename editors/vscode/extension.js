// Starts zuvu-dap (the setting zuvu.adapter, by default the one on PATH) for every "zuvu"
// debug session; the adapter speaks the protocol on its standard input and output.
'use strict';
const vscode = require('vscode');

function activate(context) {
  context.subscriptions.push(
    vscode.debug.registerDebugAdapterDescriptorFactory('zuvu', {
      createDebugAdapterDescriptor() {
        const adapter = vscode.workspace.getConfiguration('zuvu').get('adapter') || 'zuvu-dap';
        return new vscode.DebugAdapterExecutable(adapter, ['--stdio']);
      },
    }),
  );
}

function deactivate() {}

module.exports = { activate, deactivate };

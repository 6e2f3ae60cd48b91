// The keys of the editor: the desktop's shortcuts, Delete, and the arrows that nudge the
// selection. Keys typed into a dialog or a text field are theirs.
import type { KelnoDocument } from '../../src/web/kelno.js';
import type { CommandId } from './commands.js';
import { isTextField } from './dom.js';
import { closeMenus } from './menus.js';

const ARROWS: Record<string, 0 | 1 | 2 | 3> = { ArrowLeft: 0, ArrowUp: 1, ArrowRight: 2, ArrowDown: 3 };

export function bindKeys(doc: KelnoDocument, run: (command: CommandId) => void): void {
  document.addEventListener('keydown', (e) => {
    if (document.querySelector('dialog[open]') || isTextField(e.target)) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const byKey: Record<string, CommandId> = ctrl
      ? { z: 'undo', y: 'redo', r: 'redo', a: 'selectAll', n: 'new', o: 'open', s: 'save', p: 'print' }
      : { Escape: 'toolSelect', Tab: 'toolWire', F5: 'reveal' };
    if (!ctrl && key === 'Delete') {
      e.preventDefault();
      run('cut');
    } else if (!ctrl && key in ARROWS) {
      e.preventDefault();
      doc.nudge(ARROWS[key]);
    } else if (key === 'Escape' && document.querySelector('.menu.open, #context-menu:not([hidden])')) {
      closeMenus();
    } else if (byKey[key]) {
      e.preventDefault();
      if (key === 'Escape' && doc.capturing()) doc.captureLost();
      run(byKey[key]);
    }
  });
}

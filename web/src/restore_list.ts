// The list of unsaved circuits left by tabs that were closed or lost: each one with its
// name and time, to restore into this tab or to delete. Closing the list keeps them all.
import { showUntilClosed } from './dialog_queue.js';
import { $ } from './dom.js';
import type { WorkingCopy } from './storage.js';

interface Entry {
  key: string;
  copy: WorkingCopy;
}

export class RestoreList {
  constructor(
    private readonly entries: Entry[],
    private readonly remove: (key: string) => Promise<void>,
  ) {}

  // Resolves to the entry chosen to restore, or undefined when the list was closed.
  async choose(): Promise<Entry | undefined> {
    const dialog = $<HTMLDialogElement>('restore-dialog');
    const list = $('restore-list');
    list.replaceChildren(...this.entries.map((entry) => this.row(entry, dialog)));
    const answer = await showUntilClosed(dialog, '', () => (list.querySelector('button') as HTMLElement | null)?.focus());
    return this.entries.find(({ key }) => answer === `restore:${key}`);
  }

  private row({ key, copy }: Entry, dialog: HTMLDialogElement): HTMLElement {
    const row = document.createElement('li');
    const name = Object.assign(document.createElement('span'), { className: 'restore-name', textContent: copy.name });
    const when = Object.assign(document.createElement('span'), {
      className: 'restore-time',
      textContent: new Date(copy.time).toLocaleString('ja-JP'),
    });
    const restore = Object.assign(document.createElement('button'), { type: 'button', textContent: '復元する' });
    restore.addEventListener('click', () => dialog.close(`restore:${key}`));
    const remove = Object.assign(document.createElement('button'), { type: 'button', textContent: '削除' });
    remove.addEventListener('click', async () => {
      remove.disabled = restore.disabled = true;
      await this.remove(key);
      row.remove();
      if (!dialog.querySelector('#restore-list li')) dialog.close('');
    });
    row.append(name, when, restore, remove);
    return row;
  }
}

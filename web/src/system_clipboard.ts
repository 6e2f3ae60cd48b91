// The desktop's clipboard text on the system clipboard: Ctrl+C, Ctrl+X and Ctrl+V through the
// browser's clipboard events, and the menu's commands through the asynchronous clipboard
// where the browser allows it.
import type { KelnoDocument } from '../../src/web/kelno.js';
import type { DialogQueue } from './dialog_queue.js';
import { isTextField } from './dom.js';

export class SystemClipboard {
  text = ''; // what the page last put on the clipboard

  constructor(private readonly doc: KelnoDocument, private readonly dialogs: DialogQueue, private readonly refresh: () => void) {
    const mine = (e: Event) => !isTextField(e.target) && !document.querySelector('dialog[open]');
    document.addEventListener('copy', (e) => {
      if (!mine(e) || !this.doc.canCopy()) return;
      e.preventDefault();
      this.text = this.doc.copyText();
      e.clipboardData?.setData('text/plain', this.text);
    });
    document.addEventListener('cut', (e) => {
      if (!mine(e) || !this.doc.canCut()) return;
      e.preventDefault();
      this.text = this.doc.cutText();
      e.clipboardData?.setData('text/plain', this.text);
    });
    document.addEventListener('paste', (e) => {
      if (!mine(e)) return;
      e.preventDefault();
      this.paste(e.clipboardData?.getData('text/plain') ?? '');
    });
  }

  async write(text: string): Promise<void> {
    if (!text) return;
    this.text = text;
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      // Without the browser's permission the text stays the page's own; Ctrl+C reaches
      // the system clipboard through the copy event.
    }
  }

  async pasteFromSystem(): Promise<void> {
    let text = this.text;
    try {
      text = await navigator.clipboard.readText();
    } catch {
      if (!text) {
        await this.dialogs.message('ｸﾘｯﾌﾟﾎﾞｰﾄﾞを読めませんでした。Ctrl+V で貼り付けてください。');
        return;
      }
    }
    this.paste(text);
  }

  private paste(text: string): void {
    const result = this.doc.paste(text);
    if (!result.ok) {
      void this.dialogs.message(`貼り付けできませんでした。${result.error ? `\n${result.error}` : ''}`);
      return;
    }
    // The next paste lands a step further on, as on the desktop.
    void this.write(result.clipboard);
    this.refresh();
  }
}

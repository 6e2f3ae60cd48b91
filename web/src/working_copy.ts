// The circuit being edited, kept in the browser (IndexedDB) after every change, so that a
// closed or reloaded tab loses nothing: the next visit offers it back.
import type { KelnoDocument } from '../../src/web/kelno.js';
import type { Analysis } from './analysis.js';
import type { DialogQueue } from './dialog_queue.js';
import { reason } from './dom.js';
import type { Files } from './files.js';
import { readWorkingCopy, storeWorkingCopy } from './storage.js';

const STORE_DELAY_MS = 50; // a burst of changes is stored once

export class WorkingCopy {
  private timer = 0;
  private pending: Promise<unknown> = Promise.resolve();

  constructor(
    private readonly doc: KelnoDocument,
    private readonly files: Files,
    private readonly dialogs: DialogQueue,
    private readonly analysis: Analysis,
    private readonly host: { showMessage(text: string): void; refresh(): void },
  ) {
    // A tab that goes away writes its circuit at once.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden' && this.timer) void this.storeNow();
    });
    window.addEventListener('beforeunload', (e) => {
      if (this.timer) void this.storeNow();
      if (this.files.unsaved) e.preventDefault();
    });
  }

  schedule(): void {
    clearTimeout(this.timer);
    this.timer = window.setTimeout(() => this.storeNow(), STORE_DELAY_MS);
  }

  storeNow(): Promise<unknown> {
    clearTimeout(this.timer);
    this.timer = 0;
    const copy = { bytes: this.doc.save(), name: this.files.fileName, unsaved: this.files.unsaved, time: Date.now() };
    this.pending = this.pending
      .then(() => storeWorkingCopy(copy))
      .catch((error) => this.host.showMessage(`作業中の回路をﾌﾞﾗｳｻﾞに保存できません (${reason(error)})`));
    return this.pending;
  }

  // Whether the circuit kept in the browser came back.
  async offerRestore(): Promise<boolean> {
    let copy;
    try {
      copy = await readWorkingCopy();
    } catch (error) {
      this.host.showMessage(`作業中の回路を読み出せません (${reason(error)})`);
      return false;
    }
    if (!copy?.unsaved) return false;
    const when = new Date(copy.time).toLocaleString('ja-JP');
    if (!(await this.dialogs.confirm(`保存していない回路「${copy.name}」(${when}) があります。復元しますか?`, '復元する', '破棄する'))) {
      void this.storeNow();
      return false;
    }
    this.analysis.expectBytes(copy.bytes.length);
    const result = this.doc.load(copy.bytes, true);
    if (result.status !== 'ok') {
      await this.dialogs.message(`${copy.name}: 復元できませんでした (${result.error})`);
      return false;
    }
    this.files.opened(copy.name, null);
    this.files.restoredUnsaved = true;
    this.host.refresh();
    return true;
  }
}

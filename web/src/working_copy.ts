// The circuit being edited, kept in the browser (IndexedDB) after every change, so that a
// closed or reloaded tab loses nothing: the next visit offers it back. Each tab keeps its own
// copy under a key of its own and holds a lock by that key while it lives, so that no tab
// overwrites, offers or deletes the circuit of another tab that is still open.
import type { KelnoDocument } from '../../src/web/kelno.js';
import type { Analysis } from './analysis.js';
import type { DialogQueue } from './dialog_queue.js';
import { reason } from './dom.js';
import type { Files } from './files.js';
import { deleteWorkingCopy, readWorkingCopies, storeWorkingCopy } from './storage.js';
import type { WorkingCopy as StoredCopy } from './storage.js';
import { RestoreList } from './restore_list.js';

const STORE_DELAY_MS = 50; // a burst of changes is stored once
const TAB_KEY = 'kelno.tab'; // sessionStorage: the tab's key, kept across reloads
const LOCK_PREFIX = 'kelno.tab.';

interface Locks {
  request(name: string, callback: () => Promise<unknown>): Promise<unknown>;
  query(): Promise<{ held?: { name?: string }[] }>;
}
const locks = (navigator as Navigator & { locks?: Locks }).locks;

function newKey(): string {
  return `tab-${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}

// The keys of the tabs that are open now (their locks are held); empty where the browser
// cannot tell.
async function liveKeys(): Promise<Set<string>> {
  if (!locks) return new Set();
  const { held = [] } = await locks.query();
  return new Set(held.map((lock) => lock.name ?? '').filter((name) => name.startsWith(LOCK_PREFIX)).map((name) => name.slice(LOCK_PREFIX.length)));
}

export class WorkingCopy {
  private timer = 0;
  private pending: Promise<unknown> = Promise.resolve();
  private key = '';
  private readonly ready: Promise<void>;
  // The copies kept before this page came up, read before it stores anything of its own:
  // otherwise a circuit edited at once would be offered back to the tab that edits it.
  private readonly earlier: Promise<{ key: string; copy: StoredCopy }[]>;

  constructor(
    private readonly doc: KelnoDocument,
    private readonly files: Files,
    private readonly dialogs: DialogQueue,
    private readonly analysis: Analysis,
    private readonly host: { showMessage(text: string): void; refresh(): void },
  ) {
    this.ready = this.claimKey();
    this.earlier = this.ready.then(readWorkingCopies);
    // A tab that goes away writes its circuit at once.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden' && this.timer) void this.storeNow();
    });
    window.addEventListener('beforeunload', (e) => {
      if (this.timer) void this.storeNow();
      if (this.files.unsaved) e.preventDefault();
    });
  }

  // The tab's key: the one it had before a reload, unless another open tab holds it (a
  // duplicated tab copies the first one's session), and the lock that says it is open.
  private async claimKey(): Promise<void> {
    let key = '';
    try {
      key = sessionStorage.getItem(TAB_KEY) ?? '';
    } catch {
      // without session storage every load is a tab of its own
    }
    try {
      if (!key || (await liveKeys()).has(key)) key = newKey();
      sessionStorage.setItem(TAB_KEY, key);
    } catch {
      key ||= newKey();
    }
    this.key = key;
    if (!locks) return;
    await new Promise<void>((granted) => {
      void locks.request(LOCK_PREFIX + key, () => {
        granted();
        return new Promise(() => {}); // held while the tab lives
      });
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
      .then(() => this.earlier.catch(() => undefined))
      .then(() => storeWorkingCopy(this.key, copy))
      .catch((error) => this.host.showMessage(`作業中の回路をﾌﾞﾗｳｻﾞに保存できません (${reason(error)})`));
    return this.pending;
  }

  // Offers back the unsaved circuits of tabs that are no longer open (this one's before a
  // reload among them): one with a question, several in a list, each restorable or
  // deletable. Whether one came back.
  async offerRestore(): Promise<boolean> {
    let offered: { key: string; copy: StoredCopy }[];
    try {
      const earlier = await this.earlier;
      const live = await liveKeys();
      const others = earlier.filter(({ key }) => key === this.key || !live.has(key));
      // Saved circuits of closed tabs have done their work.
      await Promise.all(others.filter(({ key, copy }) => !copy.unsaved && key !== this.key).map(({ key }) => deleteWorkingCopy(key)));
      offered = others.filter(({ copy }) => copy.unsaved).sort((a, b) => b.copy.time - a.copy.time);
    } catch (error) {
      this.host.showMessage(`作業中の回路を読み出せません (${reason(error)})`);
      return false;
    }
    if (offered.length === 0) return false;
    let chosen: { key: string; copy: StoredCopy } | undefined;
    if (offered.length === 1) {
      const { key, copy } = offered[0];
      const when = new Date(copy.time).toLocaleString('ja-JP');
      if (await this.dialogs.confirm(`保存していない回路「${copy.name}」(${when}) があります。復元しますか?`, '復元する', '破棄する')) {
        chosen = offered[0];
      } else {
        await this.forget(key);
        return false;
      }
    } else {
      chosen = await this.dialogs.turn(() => new RestoreList(offered, (key) => this.forget(key)).choose());
    }
    if (!chosen) return false;
    return this.restore(chosen.key, chosen.copy);
  }

  private async forget(key: string): Promise<void> {
    try {
      await (key === this.key ? this.storeNow() : deleteWorkingCopy(key));
    } catch (error) {
      this.host.showMessage(`作業中の回路を削除できません (${reason(error)})`);
    }
  }

  private async restore(key: string, copy: StoredCopy): Promise<boolean> {
    this.analysis.expectBytes(copy.bytes.length);
    const result = this.doc.load(copy.bytes, true);
    if (result.status !== 'ok') {
      await this.dialogs.message(`${copy.name}: 復元できませんでした (${result.error})`);
      return false;
    }
    this.files.opened(copy.name, null);
    this.files.restoredUnsaved = true;
    this.host.refresh();
    // The circuit is this tab's now: kept under its key before the old copy goes.
    await this.storeNow();
    if (key !== this.key) await this.forget(key);
    return true;
  }
}

// The circuit's file: New, Open (the picker, the file input, a dropped file, a teacher's
// link), Save and Save As (back to the same file where the browser can write files, else a
// download), and the one "save changes?" step before the circuit is replaced.
import type { KelnoDocument, LoadResult } from '../../src/web/kelno.js';
import type { Analysis } from './analysis.js';
import type { DialogQueue } from './dialog_queue.js';
import { $, download, reason } from './dom.js';

export const UNTITLED = '無題';

// The File System Access API where the browser has it (Chromium); elsewhere downloads.
export interface FileHandle {
  name: string;
  getFile(): Promise<File>;
  createWritable?(): Promise<{ write(data: BufferSource | Blob): Promise<void>; close(): Promise<void> }>;
}
type PickerWindow = Window & {
  showOpenFilePicker?(options?: object): Promise<FileHandle[]>;
  showSaveFilePicker?(options?: object): Promise<FileHandle>;
};
const KEL_TYPES = [{ description: 'Kelno ﾌｧｲﾙ', accept: { 'application/octet-stream': ['.kel'] } }];

export interface FilesHost {
  opened(): void; // another circuit is open: its readings, its picture, the commands
  saved(): void; // the circuit is saved: the working copy and the title follow
  showMessage(text: string): void;
  editComment(): void;
}

const SAVE_WAIT_MS = 5000;

export class Files {
  fileName = UNTITLED;
  restoredUnsaved = false; // the working copy brought back changes that no file holds
  private fileHandle: FileHandle | null = null;

  constructor(
    private readonly doc: KelnoDocument,
    private readonly dialogs: DialogQueue,
    private readonly analysis: Analysis,
    private readonly host: FilesHost,
  ) {
    const input = $<HTMLInputElement>('file-input');
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      input.value = '';
      if (file) void this.openFile(file, null);
    });
    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      const file = e.dataTransfer?.files[0];
      if (file) void this.openFile(file, null);
    });
  }

  get unsaved(): boolean {
    return this.doc.modified() || this.restoredUnsaved;
  }

  async newDocument(): Promise<void> {
    if (!(await this.maySave())) return;
    this.doc.newDocument();
    this.opened(UNTITLED, null);
  }

  async openByPicker(): Promise<void> {
    if (!(await this.maySave())) return;
    const picker = (window as PickerWindow).showOpenFilePicker;
    if (!picker) {
      $<HTMLInputElement>('file-input').click();
      return;
    }
    let handle: FileHandle;
    try {
      [handle] = await picker.call(window, { types: KEL_TYPES });
    } catch {
      return; // the picker was closed
    }
    try {
      await this.openFile(await handle.getFile(), handle, false);
    } catch (error) {
      await this.dialogs.message(`${handle.name}: ﾌｧｲﾙを開けません (${reason(error)})`);
    }
  }

  async openFile(file: File, handle: FileHandle | null, ask = true): Promise<void> {
    if (ask && !(await this.maySave())) return;
    let bytes: Uint8Array;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      await this.dialogs.message(`${file.name}: ﾌｧｲﾙを開けません (${reason(error)})`);
      return;
    }
    await this.openBytes(bytes, file.name, handle);
  }

  async openBytes(bytes: Uint8Array, name: string, handle: FileHandle | null): Promise<LoadResult> {
    this.analysis.expectBytes(bytes.length);
    let result = this.doc.load(bytes, false);
    if (result.status === 'newer') {
      const version = (result.newerVersion / 100).toFixed(2);
      if (await this.dialogs.confirm(`${name} は新しいﾊﾞｰｼﾞｮﾝ (${version}) の Kelno で作られています。開きますか?`)) {
        result = this.doc.load(bytes, true);
      }
    }
    if (result.status !== 'ok') {
      if (result.status !== 'newer') await this.dialogs.message(`${name}: ${result.error || 'ﾌｧｲﾙの形式が正しくありません'}`);
      return result;
    }
    this.opened(name, handle);
    if (result.showComment) this.host.editComment();
    return result;
  }

  // A circuit that lies beside the page (?open=NAME.kel: a teacher's link).
  async openLink(link: string): Promise<void> {
    const name = decodeURIComponent(link.split('/').pop() || link);
    try {
      const response = await fetch(link);
      if (!response.ok) throw new Error(`HTTP ${response.status} ${response.statusText}`);
      await this.openBytes(new Uint8Array(await response.arrayBuffer()), name, null);
    } catch (error) {
      await this.dialogs.message(`${name}: ﾌｧｲﾙを開けません (${reason(error)})`);
    }
  }

  opened(name: string, handle: FileHandle | null): void {
    this.fileName = name;
    this.fileHandle = handle;
    this.restoredUnsaved = false;
    this.host.opened();
  }

  async save(asNew: boolean): Promise<boolean> {
    // A save never waits without end: after a while it stores the readings on show, and
    // the file is analysed again when it is opened.
    if (this.doc.analysisPending()) {
      this.host.showMessage('計算中です。終わり次第保存します…');
      if ((await this.analysis.whenAnalysedWithin(SAVE_WAIT_MS)) === 'timeout') {
        this.host.showMessage('計算が終わらないため、表示中の値のまま保存します。');
      }
    }
    // The circuit as it is now is what the file gets; edits made while the picker, the
    // permission prompt or the write are under way are not in it, and stay unsaved.
    const savedState = this.doc.historyState();
    const bytes = new Uint8Array(this.doc.save());
    const name = this.fileName === UNTITLED ? `${UNTITLED}.kel` : this.fileName;
    let handle = asNew ? null : this.fileHandle;
    const picker = (window as PickerWindow).showSaveFilePicker;
    if (!handle && picker) {
      try {
        handle = await picker.call(window, { suggestedName: name, types: KEL_TYPES });
      } catch {
        return false; // the picker was closed
      }
    }
    if (handle?.createWritable) {
      try {
        const writable = await handle.createWritable();
        await writable.write(bytes);
        await writable.close();
      } catch (error) {
        await this.dialogs.message(`${handle.name}: 保存できませんでした (${reason(error)})`);
        return false;
      }
      this.fileHandle = handle;
      this.fileName = handle.name;
    } else {
      download(new Blob([bytes], { type: 'application/octet-stream' }), name);
      this.fileName = name;
    }
    if (this.doc.historyState() === savedState) {
      this.doc.markSaved();
      this.restoredUnsaved = false;
    }
    this.host.saved();
    return true;
  }

  // The one "save changes?" step before a new or another circuit.
  async maySave(): Promise<boolean> {
    if (!this.unsaved) return true;
    const answer = await this.dialogs.ask(`${this.fileName} への変更を保存しますか?`, ['はい(Y)', 'いいえ(N)', 'ｷｬﾝｾﾙ']);
    if (answer === 0) return this.save(false);
    return answer === 1;
  }
}

// The editor's own dialogs: an element's details (asked by the core, answered later), the
// comment, the options and the version. Each takes its turn in the page's dialog queue.
import type { DetailsValues, KelnoDocument, KelnoModule } from '../../src/web/kelno.js';
import type { Classroom } from './classroom.js';
import { DialogQueue, showUntilClosed } from './dialog_queue.js';
import { $ } from './dom.js';

export interface DialogsHost {
  changed(): void; // redraws and refreshes the commands
  sayStatusAgain(): void; // the short is to be said in the form now chosen
}

export class DocumentDialogs {
  constructor(
    private readonly kelno: KelnoModule,
    private readonly doc: KelnoDocument,
    private readonly dialogs: DialogQueue,
    private readonly classroom: Classroom,
    private readonly host: DialogsHost,
  ) {}

  askDetails(values: DetailsValues): void {
    void this.dialogs.turn(async () => {
      await this.details(values);
      this.host.changed();
    });
  }

  private async details(values: DetailsValues): Promise<void> {
    const dialog = $<HTMLDialogElement>('details-dialog');
    const resistance = $<HTMLInputElement>('details-resistance');
    const emf = $<HTMLInputElement>('details-emf');
    const Document = this.kelno.KelnoDocument;
    resistance.value = Document.formatDetailsValue(values.resistance);
    emf.value = Document.formatDetailsValue(values.emf);
    // In predict mode the current is not there to read.
    const current = $<HTMLInputElement>('details-current');
    current.value = values.currentHidden ? '' : Document.formatDetailsValue(values.current);
    current.disabled = values.currentHidden;
    let refused: HTMLInputElement | null = null;
    for (;;) {
      const answer = await showUntilClosed(dialog, '', () => {
        refused?.focus();
        refused?.select();
      });
      if (answer !== 'ok') {
        this.doc.answerDetails(false, 0, 0);
        return;
      }
      // The boxes are read by the desktop dialog's rules; a refused box keeps the dialog open.
      const read = Document.readDetails(resistance.value, emf.value, values.negativeResistanceAllowed);
      if (read.ok) {
        this.doc.answerDetails(true, read.resistance, read.emf);
        return;
      }
      await this.dialogs.askNow(read.error, ['OK']);
      refused = read.box === 'resistance' ? resistance : emf;
    }
  }

  editComment(): void {
    const dialog = $<HTMLDialogElement>('comment-dialog');
    const text = $<HTMLTextAreaElement>('comment-text');
    const show = $<HTMLInputElement>('comment-show');
    void this.dialogs.turn(async () => {
      text.value = this.doc.comment().replace(/\r\n/g, '\n');
      show.checked = this.doc.showCommentOnOpen() !== 0;
      if ((await showUntilClosed(dialog)) !== 'ok') return;
      this.doc.setComment(text.value.replace(/\r?\n/g, '\r\n'), show.checked ? 1 : 0);
      this.host.changed();
    });
  }

  editOptions(): void {
    const dialog = $<HTMLDialogElement>('options-dialog');
    const box = (id: string) => $<HTMLInputElement>(id);
    void this.dialogs.turn(async () => {
      const options = this.doc.options();
      box('opt-no-diagonal').checked = options.noDiagonalWires;
      box('opt-smooth').checked = options.smoothDisplay;
      box('opt-flow').checked = options.showCurrentFlow;
      box('opt-explain').checked = this.classroom.settings.explainShort;
      box('opt-undo').value = String(options.undoBufferSize);
      if ((await showUntilClosed(dialog)) !== 'ok') return;
      const undoSize = Math.round(Number(box('opt-undo').value));
      this.doc.setOptions({
        noDiagonalWires: box('opt-no-diagonal').checked,
        smoothDisplay: box('opt-smooth').checked,
        showCurrentFlow: box('opt-flow').checked,
        undoBufferSize: Number.isFinite(undoSize) && undoSize >= 0 ? undoSize : options.undoBufferSize,
      });
      this.classroom.settings.explainShort = box('opt-explain').checked;
      this.classroom.store();
      this.host.sayStatusAgain();
      this.host.changed();
    });
  }

  about(): void {
    void this.dialogs.turn(() => {
      $('about-version').textContent = `Kelno ﾌｧｲﾙ形式 ${this.kelno.formatVersion()}`;
      return showUntilClosed($<HTMLDialogElement>('about-dialog'));
    });
  }
}

// The page's modal dialogs take turns. A question asked while another dialog is open (an
// analysis that fails while the save question waits, two refused pastes in a row) waits
// until that one is answered: two askers never share one <dialog>, and no answer is lost.
import { $ } from './dom.js';

// Shows a dialog until it closes; resolves to its return value. `shown` runs once it is up.
export function showUntilClosed(dialog: HTMLDialogElement, initial = '', shown?: () => void): Promise<string> {
  return new Promise((resolve) => {
    dialog.returnValue = initial;
    dialog.onclose = () => resolve(dialog.returnValue);
    dialog.showModal();
    shown?.();
  });
}

export class DialogQueue {
  private last: Promise<unknown> = Promise.resolve();

  // Runs one exchange with the user once every earlier one has ended. An exchange must not
  // queue another of its own: it would wait for itself. It uses askNow instead.
  turn<T>(exchange: () => Promise<T>): Promise<T> {
    const result = this.last.then(exchange);
    this.last = result.catch(() => undefined);
    return result;
  }

  // A message box with buttons; resolves to the index of the button chosen (-1: closed).
  ask(text: string, buttons: string[]): Promise<number> {
    return this.turn(() => this.askNow(text, buttons));
  }

  async message(text: string): Promise<void> {
    await this.ask(text, ['OK']);
  }

  async confirm(text: string, yes = 'はい(Y)', no = 'いいえ(N)'): Promise<boolean> {
    return (await this.ask(text, [yes, no])) === 0;
  }

  // The message box inside an exchange that already has its turn.
  async askNow(text: string, buttons: string[]): Promise<number> {
    const dialog = $<HTMLDialogElement>('message-dialog');
    $('message-text').textContent = text;
    const row = $('message-buttons');
    row.replaceChildren();
    buttons.forEach((label, index) => {
      const button = document.createElement('button');
      button.textContent = label;
      button.value = String(index);
      button.addEventListener('click', () => dialog.close(String(index)));
      row.append(button);
    });
    const answer = await showUntilClosed(dialog, '-1', () => (row.firstElementChild as HTMLElement | null)?.focus());
    return Number(answer);
  }
}

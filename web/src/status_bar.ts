// The status bar: the message pane (the core's prompts, the short's sentence, failures) and
// the second pane with what a press or a release where the pointer is would do.
import { TEXTS } from './commands.js';
import type { CommandId } from './commands.js';
import { $ } from './dom.js';

const IDLE_MESSAGE = 'ﾚﾃﾞｨ';

export class StatusBar {
  message = IDLE_MESSAGE; // what the status bar says when no prompt covers it
  private controllerMessage = IDLE_MESSAGE;
  private drawnStatus = '';

  // shortSentence: the sentence that explains a short, or '' when it is not to be explained.
  constructor(private readonly shortSentence: () => string) {}

  setControllerMessage(text: string): void {
    this.controllerMessage = text || IDLE_MESSAGE;
    this.showMessage(this.controllerMessage);
  }

  // "Short" from the drawing, with its sentence when the short is explained.
  setDrawnStatus(status: string): void {
    if (status === this.drawnStatus) return;
    this.drawnStatus = status;
    if (status) {
      this.showMessage(this.shortSentence() || status);
    } else {
      this.showMessage(this.controllerMessage);
    }
  }

  // The next frame says the short again (in the form now chosen, or with new readings).
  sayStatusAgain(): void {
    this.drawnStatus = '\0';
  }

  showMessage(text: string): void {
    this.message = text;
    $('message').textContent = text;
  }

  // A command's prompt while the pointer is on it; the message comes back after.
  showPrompt(command: CommandId | null): void {
    $('message').textContent = command ? TEXTS[command].prompt : this.message;
  }

  showPressPrompt(prompt: string): void {
    const pane = $('prompt');
    if (pane.textContent !== prompt) pane.textContent = prompt;
  }
}

// The classroom's options (predict mode, potentials, the short explained, the warning signs),
// kept in the browser's local storage, and the reveal of predict mode's hidden readings.
import { reason } from './dom.js';

const CLASSROOM_KEY = 'kelno.classroom';

export interface ClassroomSettings {
  predict: boolean;
  potentials: boolean;
  explainShort: boolean;
  unjoinedEnds: boolean; // a warning sign on ends that look joined and are not
  largeCurrent: boolean; // a warning sign on a battery beyond a dry cell's current
}

export class Classroom {
  readonly settings: ClassroomSettings = { predict: false, potentials: false, explainShort: true, unjoinedEnds: true, largeCurrent: true };
  revealed = false;
  private revealedState = -1;

  constructor(private readonly showError: (text: string) => void) {
    try {
      Object.assign(this.settings, JSON.parse(localStorage.getItem(CLASSROOM_KEY) ?? '{}'));
    } catch {
      // settings that cannot be read are the defaults
    }
  }

  get readingsHidden(): boolean {
    return this.settings.predict && !this.revealed;
  }

  // Shows the hidden readings until the circuit leaves the history state given.
  reveal(historyState: number): boolean {
    if (!this.readingsHidden) return false;
    this.revealed = true;
    this.revealedState = historyState;
    return true;
  }

  // A change of the circuit hides the readings again.
  circuitChanged(historyState: number): void {
    if (this.revealed && historyState !== this.revealedState) this.revealed = false;
  }

  togglePredict(): void {
    this.settings.predict = !this.settings.predict;
    this.revealed = false;
    this.store();
  }

  togglePotentials(): void {
    this.settings.potentials = !this.settings.potentials;
    this.store();
  }

  store(): void {
    try {
      localStorage.setItem(CLASSROOM_KEY, JSON.stringify(this.settings));
    } catch (error) {
      this.showError(`設定をﾌﾞﾗｳｻﾞに保存できません (${reason(error)})`);
    }
  }
}

// The window's frame: runs the commands of the menus, the tool bar and the keys on the part
// of the page that owns them, follows the document's events, and keeps the commands'
// states, the title and the view's cursor up to date.
import type { DocumentEventName, KelnoDocument } from '../../src/web/kelno.js';
import type { Analysis } from './analysis.js';
import type { Classroom } from './classroom.js';
import { TOOL_OF_COMMAND, commandOfTool } from './commands.js';
import type { CommandId } from './commands.js';
import type { DocumentDialogs } from './document_dialogs.js';
import { $ } from './dom.js';
import type { Files } from './files.js';
import { toolCursor } from './icons.js';
import { closeMenus } from './menus.js';
import type { Menus } from './menus.js';
import type { Pictures } from './pictures.js';
import type { SystemClipboard } from './system_clipboard.js';
import type { View } from './view.js';
import type { WorkingCopy } from './working_copy.js';

const APP_TITLE = 'Kelno 電気回路';

export interface FrameParts {
  doc: KelnoDocument;
  view: View;
  classroom: Classroom;
  menus: Menus;
  files: Files;
  workingCopy: WorkingCopy;
  analysis: Analysis;
  pictures: Pictures;
  clipboard: SystemClipboard;
  dialogs: DocumentDialogs;
}

const cursors = new Map<CommandId, string>();
function toolCursorOf(command: CommandId): string {
  if (!cursors.has(command)) cursors.set(command, toolCursor(command));
  return cursors.get(command)!;
}

export class MainFrame {
  private lastState: number;

  constructor(private readonly p: FrameParts) {
    this.lastState = p.doc.historyState();
  }

  async run(command: CommandId): Promise<void> {
    const { doc, files, pictures, clipboard, dialogs, classroom } = this.p;
    closeMenus();
    const tool = TOOL_OF_COMMAND[command];
    if (tool !== undefined) {
      if (doc.capturing()) doc.captureLost();
      doc.chooseTool(tool);
      this.refresh();
      return;
    }
    switch (command) {
      case 'new': await files.newDocument(); break;
      case 'open': await files.openByPicker(); break;
      case 'save': await files.save(false); break;
      case 'saveAs': await files.save(true); break;
      case 'savePng': pictures.savePng(); break;
      case 'saveSvg': pictures.saveSvg(); break;
      case 'print': pictures.print(); break;
      case 'undo': doc.undo(); break;
      case 'redo': doc.redo(); break;
      case 'cut': await clipboard.write(doc.cutText()); break;
      case 'copy': await clipboard.write(doc.copyText()); break;
      case 'paste': await clipboard.pasteFromSystem(); break;
      case 'selectAll': doc.selectAll(); break;
      case 'grid': doc.toggleGrid(); break;
      case 'comment': dialogs.editComment(); break;
      case 'options': dialogs.editOptions(); break;
      case 'predict': classroom.togglePredict(); break;
      case 'reveal': this.reveal(); break;
      case 'potentials': classroom.togglePotentials(); break;
      case 'toolBar': $('toolbar').hidden = !$('toolbar').hidden; break;
      case 'statusBar': $('statusbar').hidden = !$('statusbar').hidden; break;
      case 'about': dialogs.about(); break;
    }
    this.changed();
  }

  reveal(): void {
    if (this.p.classroom.reveal(this.p.doc.historyState())) this.changed();
  }

  // Redraws and refreshes the commands.
  changed(): void {
    this.p.view.requestFrame();
    this.refresh();
  }

  documentEvent(name: DocumentEventName): void {
    const { doc, classroom, workingCopy, analysis } = this.p;
    const state = doc.historyState();
    if (state !== this.lastState) {
      this.lastState = state;
      classroom.circuitChanged(state);
      workingCopy.schedule();
    }
    if (name === 'modified' && !doc.modified()) workingCopy.schedule();
    analysis.analyseElsewhere();
    this.changed();
  }

  // Another circuit is open (a file, a new one, the working copy brought back).
  opened(): void {
    this.p.classroom.revealed = false;
    this.lastState = this.p.doc.historyState();
    this.p.workingCopy.schedule();
    this.p.analysis.analyseElsewhere();
    this.changed();
  }

  // Enables the commands and shows the state of the tools and options.
  refresh(): void {
    const { doc, classroom, menus, files, view } = this.p;
    const enabled: Partial<Record<CommandId, boolean>> = {
      undo: doc.canUndo(),
      redo: doc.canRedo(),
      cut: doc.canCut(),
      copy: doc.canCopy(),
      reveal: classroom.readingsHidden,
    };
    const checked: Partial<Record<CommandId, boolean>> = {
      grid: doc.showGrid(),
      predict: classroom.settings.predict,
      potentials: classroom.settings.potentials,
      toolBar: !$('toolbar').hidden,
      statusBar: !$('statusbar').hidden,
    };
    const tool = commandOfTool(doc.currentTool());
    if (tool) checked[tool] = true;
    menus.update(enabled, checked);
    document.title = `${files.fileName}${files.unsaved ? '*' : ''} - ${APP_TITLE}`;
    view.canvas.style.cursor = tool && tool !== 'toolSelect' ? toolCursorOf(tool) : 'default';
  }
}

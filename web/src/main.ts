// The Kelno editor as a web page: the core (kelno.js) decides everything; the page's parts
// turn the browser's events into calls on it and its drawing calls into pixels. This file
// only makes the parts and wires them together.
import type { KelnoModule } from '../../src/web/kelno.js';
import { Analysis } from './analysis.js';
import { automationOf } from './automation.js';
import type { KelnoAutomation } from './automation.js';
import { Classroom } from './classroom.js';
import { DialogQueue } from './dialog_queue.js';
import { DocumentDialogs } from './document_dialogs.js';
import { $, reason } from './dom.js';
import { Files } from './files.js';
import { bindKeys } from './key_input.js';
import { MainFrame } from './main_frame.js';
import { Menus } from './menus.js';
import { Pictures } from './pictures.js';
import { PointerInput } from './pointer_input.js';
import { StatusBar } from './status_bar.js';
import { SystemClipboard } from './system_clipboard.js';
import { View } from './view.js';
import { WorkingCopy } from './working_copy.js';

declare const createKelnoModule: (overrides?: object) => Promise<KelnoModule>;

function makePage(kelno: KelnoModule): { automation: KelnoAutomation; files: Files; workingCopy: WorkingCopy; view: View } {
  const doc = new kelno.KelnoDocument();
  const dialogs = new DialogQueue();
  const status = new StatusBar(() => (classroom.settings.explainShort ? doc.report().shortText : ''));
  const classroom = new Classroom((text) => status.showMessage(text));
  const view = new View(
    doc,
    () => ({
      predict: classroom.readingsHidden,
      potentials: classroom.settings.potentials,
      explain: classroom.settings.explainShort,
      unjoinedEnds: classroom.settings.unjoinedEnds,
      largeCurrent: classroom.settings.largeCurrent,
    }),
    (drawnStatus) => status.setDrawnStatus(drawnStatus),
    kelno.KelnoDocument.pointerProfile('touch').handleDiameterMm,
  );
  // The frame is made last, from every part; the parts reach it through these closures.
  const run = (command: Parameters<MainFrame['run']>[0]) => void frame.run(command);
  const changed = () => frame.changed();
  const refresh = () => frame.refresh();
  const documentDialogs = new DocumentDialogs(kelno, doc, dialogs, classroom, {
    changed,
    sayStatusAgain: () => status.sayStatusAgain(),
  });
  doc.setListener({
    status: (text) => status.setControllerMessage(text),
    repaint: () => view.requestFrame(),
    documentEvent: (name) => frame.documentEvent(name),
    details: (values) => documentDialogs.askDetails(values),
  });
  doc.setLargeCurrentWarning(classroom.settings.largeCurrent);
  const menus = new Menus(doc, { run, showPrompt: (command) => status.showPrompt(command), refresh });
  new PointerInput(doc, view, (kind) => kelno.KelnoDocument.pointerProfile(kind), {
    showContextMenu: (x, y) => menus.showContextMenu(x, y),
    pressFeedbackChanged: () => {
      status.showPressPrompt(doc.preview().prompt);
      view.requestFrame();
    },
  });
  bindKeys(doc, run);
  const analysis = new Analysis(doc, {
    showMessage: (text) => status.showMessage(text),
    applied: () => {
      status.sayStatusAgain();
      changed();
    },
  });
  const clipboard = new SystemClipboard(doc, dialogs, refresh);
  const files = new Files(doc, dialogs, analysis, {
    opened: () => frame.opened(),
    saved: () => {
      workingCopy.schedule();
      refresh();
    },
    showMessage: (text) => status.showMessage(text),
    editComment: () => documentDialogs.editComment(),
  });
  const workingCopy = new WorkingCopy(doc, files, dialogs, analysis, { showMessage: (text) => status.showMessage(text), refresh });
  const pictures = new Pictures(doc, view, dialogs, () => files.fileName);
  const frame = new MainFrame({ doc, view, classroom, menus, files, workingCopy, analysis, pictures, clipboard, dialogs: documentDialogs });
  frame.refresh();
  const automation = automationOf({ doc, view, status, classroom, files, workingCopy, analysis, pictures, clipboard });
  return { automation, files, workingCopy, view };
}

async function start(): Promise<KelnoAutomation> {
  let kelno: KelnoModule;
  try {
    kelno = await createKelnoModule();
  } catch (error) {
    $('message').textContent = `Kelno を起動できませんでした (${reason(error)})`;
    throw error;
  }
  const { automation, files, workingCopy, view } = makePage(kelno);
  window.kelnoPage = automation;
  // The circuit the browser kept is offered back first; then ?open=circuit.kel opens a
  // circuit that lies beside the page (a teacher's link), unless the kept one came back.
  const link = new URLSearchParams(location.search).get('open');
  void workingCopy.offerRestore().then((restored) => {
    if (link && !restored) void files.openLink(link);
  });
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // the page works without; only offline use needs it
    });
  }
  view.requestFrame();
  return automation;
}

window.kelnoReady = start();

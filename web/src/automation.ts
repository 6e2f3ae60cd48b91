// The automation object for tests and scripting, window.kelnoPage (see web/README.md).
import type { AnalysisReport, KelnoDocument, LoadResult } from '../../src/web/kelno.js';
import type { Analysis } from './analysis.js';
import type { Classroom } from './classroom.js';
import type { Files } from './files.js';
import type { Pictures } from './pictures.js';
import type { StatusBar } from './status_bar.js';
import type { SystemClipboard } from './system_clipboard.js';
import type { View } from './view.js';
import type { WorkingCopy } from './working_copy.js';

export interface KelnoAutomation {
  openBytes(bytes: number[] | Uint8Array, name?: string): Promise<LoadResult>;
  saveBytes(): Promise<number[]>; // once the readings belong to the circuit
  analysisPending(): boolean;
  analysisState(): string; // 'current', 'pending' or 'stale'
  analysed(): Promise<string>; // how the wait ended: 'current', 'failed' or 'cancelled'
  killWorker(): void; // the analysis worker ends as if it had run out of memory
  report(): AnalysisReport;
  view(): { scale: number; originX: number; originY: number; devicePixelRatio: number };
  clientOf(x: number, y: number): [number, number];
  geometry(): ReturnType<KelnoDocument['geometry']>;
  statusText(): string;
  clipboardText(): string;
  readingsHidden(): boolean;
  takeFrameTimes(): number[]; // the drawing times of the frames since the last call
  drawnTexts(): string[];
  preparePrint(): void;
  stored(): Promise<unknown>;
}

declare global {
  interface Window {
    kelnoPage?: KelnoAutomation;
    kelnoReady?: Promise<KelnoAutomation>;
  }
}

export interface AutomatedParts {
  doc: KelnoDocument;
  view: View;
  status: StatusBar;
  classroom: Classroom;
  files: Files;
  workingCopy: WorkingCopy;
  analysis: Analysis;
  pictures: Pictures;
  clipboard: SystemClipboard;
}

export function automationOf(p: AutomatedParts): KelnoAutomation {
  return {
    openBytes: (bytes, name = 'test.kel') => p.files.openBytes(Uint8Array.from(bytes), name, null),
    saveBytes: async () => {
      await p.analysis.whenAnalysed();
      return Array.from(p.doc.save());
    },
    analysisPending: () => p.doc.analysisPending(),
    analysisState: () => p.doc.analysisState(),
    analysed: () => p.analysis.whenAnalysed(),
    killWorker: () => p.analysis.killWorker(),
    report: () => p.doc.report(),
    view: () => {
      const [originX, originY] = p.view.clientOf(0, 0);
      return { scale: p.view.pixelsPerUnit, originX, originY, devicePixelRatio: devicePixelRatio };
    },
    clientOf: (x, y) => p.view.clientOf(x, y),
    geometry: () => p.doc.geometry(),
    statusText: () => p.status.message,
    clipboardText: () => p.clipboard.text,
    readingsHidden: () => p.classroom.readingsHidden,
    takeFrameTimes: () => p.view.frameTimes.splice(0),
    drawnTexts: () => p.view.lastDraw?.texts.slice() ?? [],
    preparePrint: () => p.pictures.preparePrint(),
    stored: () => p.workingCopy.storeNow(),
  };
}

// The pointer on the view: presses, moves and releases of the mouse, a pen or a finger go to
// the core's editing state machine; a double tap is its double click, a long press opens
// the context menu, and two fingers zoom and pan the view instead of editing.
import type { KelnoDocument } from '../../src/web/kelno.js';
import { DoubleTap, LongPress, Pinch } from './gestures.js';
import { closeMenus } from './menus.js';
import type { View } from './view.js';

export interface PointerHost {
  showContextMenu(clientX: number, clientY: number): void;
  pressFeedbackChanged(): void; // the prompt pane and the ring follow the pointer
}

export class PointerInput {
  private editing: number | null = null; // the pointer whose gesture the core follows
  private readonly doubleTap = new DoubleTap();
  private readonly longPress = new LongPress();
  private readonly pinch: Pinch;

  constructor(private readonly doc: KelnoDocument, private readonly view: View, private readonly host: PointerHost) {
    const canvas = view.canvas;
    this.pinch = new Pinch(canvas, view);
    canvas.addEventListener('pointerdown', (e) => this.down(e));
    canvas.addEventListener('pointermove', (e) => this.moved(e));
    canvas.addEventListener('pointerleave', (e) => {
      if (this.editing !== null || e.pointerType === 'touch') return;
      this.doc.hoverLeft();
      this.host.pressFeedbackChanged();
    });
    canvas.addEventListener('pointerup', (e) => this.finish(e, false));
    canvas.addEventListener('pointercancel', (e) => this.finish(e, true));
    canvas.addEventListener('lostpointercapture', (e) => {
      if (this.editing === e.pointerId) this.finish(e, true);
    });
    canvas.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      if ((e as PointerEvent).pointerType === 'touch' || this.longPress.pending) return; // the long press opens it
      this.host.showContextMenu(e.clientX, e.clientY);
    });
  }

  private down(e: PointerEvent): void {
    closeMenus();
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    const canvas = this.view.canvas;
    canvas.focus({ preventScroll: true });
    if (e.pointerType === 'touch') {
      this.pinch.down(e);
      if (this.pinch.fingers === 2) {
        // Two fingers move the view: the first finger's gesture is cut short.
        this.longPress.cancel();
        if (this.editing !== null && this.doc.capturing()) this.doc.captureLost();
        this.editing = null;
        return;
      }
      if (this.pinch.fingers > 2 || this.pinch.active) return;
    }
    canvas.setPointerCapture(e.pointerId);
    const [x, y] = this.view.at(e);
    const isDouble = this.doubleTap.isSecond(e);
    this.editing = e.pointerId;
    if (isDouble) {
      this.doubleTap.consumed();
      this.doc.doubleClick(x, y);
    } else {
      this.doc.press(x, y, e.shiftKey);
    }
    if (e.pointerType !== 'mouse') {
      this.longPress.start(e, (clientX, clientY) => {
        this.editing = null;
        this.host.showContextMenu(clientX, clientY);
      });
    }
    e.preventDefault();
  }

  private moved(e: PointerEvent): void {
    if (e.pointerType === 'touch' && this.pinch.has(e.pointerId) && this.pinch.moved(e)) return;
    this.longPress.moved(e);
    if (this.editing !== null && e.pointerId !== this.editing) return;
    if (this.editing === null && e.pointerType === 'touch') return;
    // Coalesced events carry a pen's or finger's path; the last position is enough for
    // the gestures, which follow the pointer's place, not its path.
    const [x, y] = this.view.at(e);
    // Above the screen, a mouse or a pen hovers; while a gesture goes on, the hover keeps
    // the point a release would join.
    this.doc.hover(x, y, e.shiftKey);
    if (this.editing !== null) this.doc.move(x, y);
    this.host.pressFeedbackChanged();
  }

  private finish(e: PointerEvent, cancelled: boolean): void {
    if (this.pinch.up(e.pointerId)) return;
    this.longPress.cancel();
    if (this.editing !== e.pointerId) return;
    this.editing = null;
    if (cancelled) {
      if (this.doc.capturing()) this.doc.captureLost();
      return;
    }
    const [x, y] = this.view.at(e);
    this.doc.release(x, y);
    this.doubleTap.released(e);
  }
}

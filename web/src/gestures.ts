// Small recognisers of the gestures the browser does not name: a double tap (or click), a
// long press and a two-finger pinch. Each keeps only its own state; PointerInput decides
// what they mean for the circuit.

const DOUBLE_CLICK_MS = 400;
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP = 8; // CSS pixels a held finger may wander

interface At {
  clientX: number;
  clientY: number;
}

// A second press soon after a release, near it, with the same kind of pointer.
export class DoubleTap {
  private lastUp = { time: 0, x: 0, y: 0, type: '' };

  isSecond(e: PointerEvent): boolean {
    const slop = e.pointerType === 'mouse' ? 4 : 16;
    const { lastUp } = this;
    return e.timeStamp - lastUp.time < DOUBLE_CLICK_MS && lastUp.type === e.pointerType &&
      Math.abs(e.clientX - lastUp.x) <= slop && Math.abs(e.clientY - lastUp.y) <= slop;
  }

  // A double tap is not the first tap of the next one.
  consumed(): void {
    this.lastUp.time = 0;
  }

  released(e: PointerEvent): void {
    this.lastUp = { time: e.timeStamp, x: e.clientX, y: e.clientY, type: e.pointerType };
  }
}

// A press held still: `fire` runs unless the pointer moves away or lets go first.
export class LongPress {
  private timer = 0;
  private at = { x: 0, y: 0 };

  get pending(): boolean {
    return this.timer !== 0;
  }

  start(e: At, fire: (x: number, y: number) => void): void {
    this.at = { x: e.clientX, y: e.clientY };
    this.timer = window.setTimeout(() => {
      this.timer = 0;
      fire(this.at.x, this.at.y);
    }, LONG_PRESS_MS);
  }

  moved(e: At): void {
    if (this.timer && Math.hypot(e.clientX - this.at.x, e.clientY - this.at.y) > LONG_PRESS_SLOP) this.cancel();
  }

  cancel(): void {
    clearTimeout(this.timer);
    this.timer = 0;
  }
}

export interface PinchTarget {
  readonly zoom: number;
  readonly panX: number;
  readonly panY: number;
  readonly pixelsPerUnit: number;
  zoomAbout(zoom: number, midX: number, midY: number, unitX: number, unitY: number): void;
}

// The fingers on the view; two of them zoom and pan it about their middle.
export class Pinch {
  private readonly touches = new Map<number, { x: number; y: number }>();
  private start: { distance: number; zoom: number; unitX: number; unitY: number } | null = null;

  constructor(private readonly canvas: HTMLCanvasElement, private readonly view: PinchTarget) {}

  get active(): boolean {
    return this.start !== null;
  }

  get fingers(): number {
    return this.touches.size;
  }

  has(pointerId: number): boolean {
    return this.touches.has(pointerId);
  }

  down(e: PointerEvent): void {
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (this.touches.size === 2) this.begin();
  }

  // Whether the move was the pinch's.
  moved(e: PointerEvent): boolean {
    this.touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (!this.start || this.touches.size < 2) return false;
    const [a, b] = [...this.touches.values()];
    const box = this.canvas.getBoundingClientRect();
    const zoom = (this.start.zoom * Math.hypot(a.x - b.x, a.y - b.y)) / this.start.distance;
    this.view.zoomAbout(zoom, (a.x + b.x) / 2 - box.left, (a.y + b.y) / 2 - box.top, this.start.unitX, this.start.unitY);
    return true;
  }

  // Whether the finger lifted was the pinch's.
  up(pointerId: number): boolean {
    this.touches.delete(pointerId);
    if (!this.start) return false;
    if (this.touches.size === 0) this.start = null;
    return true;
  }

  private begin(): void {
    const [a, b] = [...this.touches.values()];
    const box = this.canvas.getBoundingClientRect();
    const midX = (a.x + b.x) / 2 - box.left;
    const midY = (a.y + b.y) / 2 - box.top;
    const view = this.view;
    this.start = {
      distance: Math.hypot(a.x - b.x, a.y - b.y) || 1,
      zoom: view.zoom,
      unitX: (midX - view.panX) / view.pixelsPerUnit,
      unitY: (midY - view.panY) / view.pixelsPerUnit,
    };
  }
}
